// Items moved to another list, sorted, dragged and their links opened, in the real window.

#include "support/harness.h"

#include "lists/versionhistory.h"
#include "main_window/listdocument.h"
#include "platform/shell.h"
#include "platform/statedirectory.h"
#include "support/files.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>

#include <functional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

const QString defaultFile = u"Molvane3.mv3"_s;

QPlainTextEdit *listBox(const Form1 &form)
{
    return named<QPlainTextEdit>(form, "Text3");
}

void select(const Form1 &form, lists::ListPlace anchor, lists::ListPlace position)
{
    QTextDocument *document = listBox(form)->document();
    QTextCursor cursor(document);
    cursor.setPosition(listdocument::positionOf(document, anchor));
    cursor.setPosition(listdocument::positionOf(document, position), QTextCursor::KeepAnchor);
    listBox(form)->setTextCursor(cursor);
}

QString noticeText(const Form1 &form)
{
    const auto *notice = named<QLabel>(form, "Notice");
    return notice->isVisible() ? notice->text() : QString();
}

// The list box's menu, opened by its key; `inside` runs in the menu's own loop.
void withListMenu(const Form1 &form, const std::function<void(QMenu *)> &inside)
{
    bool ran = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            watch.stop();
            ran = true;
            inside(menu);
            menu->close();
        }
    });
    watch.start();
    QTest::keyClick(listBox(form), Qt::Key_Menu);
    QVERIFY(ran);
}

QAction *actionNamed(QMenu *menu, const QString &name)
{
    for (QAction *action : menu->actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

/** A folder of three lists, the default one shown with three items. */
struct ThreeLists
{
    Harness h;
    Form1 *form = nullptr;

    ThreeLists()
    {
        h.writeFile(defaultFile, "#  a\r\n#  b\r\n#  c\r\n");
        h.writeFile(u"Alpha.mv3"_s, "#  x\r\n");
        h.writeFile(u"Beta.mv3"_s, "#  y\n");
        form = &h.show();
        listBox(*form)->setFocus();
    }
};

// A point over a character of the list box: just right of the gap before it.
QPoint pointAt(const Form1 &form, lists::ListPlace place)
{
    QTextCursor cursor(listBox(form)->document());
    cursor.setPosition(listdocument::positionOf(listBox(form)->document(), place));
    const QRect gap = listBox(form)->cursorRect(cursor);
    return {gap.x() + 2, gap.center().y()};
}

} // namespace

class TestMoving : public QObject
{
    Q_OBJECT

private slots:
    void ctrlMThenEnterMovesToTheFirstList();
    void moveToFromTheMenu();
    void unwritableTargetKeepsTheItem();
    void undoReachesTheTargetNotShown();
    void sortFromTheMenu();
    void ctrlClickOpensALink_data();
    void ctrlClickOpensALink();
    void openLinkFromTheMenu();
    void realShellHandsTheLinkToTheDesktop();
};

void TestMoving::ctrlMThenEnterMovesToTheFirstList()
{
    ThreeLists lists;
    Form1 &form = *lists.form;
    select(form, {1, 2}, {1, 2});
    lists.h.dialogs.answerChoice(0);
    QTest::keyClick(listBox(form), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(lists.h.dialogs.asked.size(), 1);
    // The other lists in the catalogue's order, not the one shown.
    QCOMPARE(lists.h.dialogs.asked.front().items, (QStringList{u"Alpha"_s, u"Beta"_s}));
    QCOMPARE(lists.h.readFile(u"Alpha.mv3"_s), QByteArray("#  x\r\n#  b\r\n"));
    QCOMPARE(form.listText(), u"#  a\r\n#  c"_s);
    QCOMPARE(noticeText(form), u"Moved to Alpha."_s);
    QCOMPARE(form.uSo, 3);
    // The list shown reaches its file by the usual path.
    lists.h.clickEntry(u"Beta"_s);
    QCOMPARE(lists.h.readFile(defaultFile), QByteArray("#  a\r\n#  c\r\n"));
}

void TestMoving::moveToFromTheMenu()
{
    ThreeLists lists;
    Form1 &form = *lists.form;
    // Two lines the selection touches, an LF list as the target.
    select(form, {0, 1}, {1, 1});
    withListMenu(form, [](QMenu *menu) {
        QAction *moveTo = actionNamed(menu, u"MoveTo"_s);
        QVERIFY(moveTo && moveTo->menu() && moveTo->isEnabled());
        const QList<QAction *> targets = moveTo->menu()->actions();
        QCOMPARE(targets.size(), 2);
        QCOMPARE(targets.at(1)->text(), u"Beta"_s);
        targets.at(1)->trigger();
    });
    QCOMPARE(lists.h.readFile(u"Beta.mv3"_s), QByteArray("#  y\n#  a\n#  b\n"));
    QCOMPARE(form.listText(), u"#  c"_s);
}

void TestMoving::unwritableTargetKeepsTheItem()
{
    ThreeLists lists;
    Form1 &form = *lists.form;
    QVERIFY(QFile::setPermissions(lists.h.path(u"Alpha.mv3"_s), QFile::ReadOwner));
    select(form, {0, 0}, {0, 0});
    lists.h.dialogs.answerChoice(0);
    QTest::keyClick(listBox(form), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(form.listText(), u"#  a\r\n#  b\r\n#  c"_s);
    QCOMPARE(lists.h.readFile(u"Alpha.mv3"_s), QByteArray("#  x\r\n"));
    QVERIFY2(noticeText(form).startsWith(u"Not moved: Alpha cannot be written ("_s),
             qPrintable(noticeText(form)));
}

void TestMoving::undoReachesTheTargetNotShown()
{
    ThreeLists lists;
    Form1 &form = *lists.form;
    select(form, {2, 0}, {2, 0});
    lists.h.dialogs.answerChoice(1);
    QTest::keyClick(listBox(form), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(lists.h.readFile(u"Beta.mv3"_s), QByteArray("#  y\n#  c\n"));
    // Another program adds a line there meanwhile: only the moved one goes.
    lists.h.writeFile(u"Beta.mv3"_s, "#  y\n#  c\n#  z\n");
    QTest::keyClick(listBox(form), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.listText(), u"#  a\r\n#  b\r\n#  c"_s);
    QCOMPARE(lists.h.readFile(u"Beta.mv3"_s), QByteArray("#  y\n#  z\n"));
    QCOMPARE(noticeText(form), u"Taken back out of Beta."_s);
    // Redo from the item box, as Ctrl+Shift+Z anywhere.
    QTest::keyClick(named<QPlainTextEdit>(form, "Text1"), Qt::Key_Z,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form.listText(), u"#  a\r\n#  b"_s);
    QCOMPARE(lists.h.readFile(u"Beta.mv3"_s), QByteArray("#  y\n#  z\n#  c\n"));
    // Undo where the target cannot be written now: both stay as they are.
    QVERIFY(QFile::setPermissions(lists.h.path(u"Beta.mv3"_s), QFile::ReadOwner));
    QTest::keyClick(listBox(form), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.listText(), u"#  a\r\n#  b"_s);
    QVERIFY2(noticeText(form).startsWith(u"Not undone: Beta cannot be written ("_s),
             qPrintable(noticeText(form)));
}

void TestMoving::sortFromTheMenu()
{
    Harness h;
    h.writeFile(defaultFile, "Groceries\r\n#  pão\r\n#  Arroz\r\n#  feijão\r\n");
    Form1 &form = h.show();
    listBox(form)->setFocus();
    withListMenu(form, [](QMenu *menu) {
        QAction *sort = actionNamed(menu, u"SortAToZ"_s);
        QVERIFY(sort && sort->isEnabled());
        QCOMPARE(sort->text(), u"Sort A to Z"_s);
        sort->trigger();
    });
    QCOMPARE(form.listText(), u"Groceries\r\n#  Arroz\r\n#  feijão\r\n#  pão"_s);
    // The list as it was is an earlier version, and one undo brings it back.
    const lists::VersionHistory history(platform::historyDirectory(), [] { return QDateTime(); });
    const QList<lists::ListVersion> versions
        = history.versions(QFileInfo(h.path(defaultFile)).absoluteFilePath());
    QVERIFY(!versions.isEmpty());
    QCOMPARE(history.read(QFileInfo(h.path(defaultFile)).absoluteFilePath(), versions.front().id),
             u"Groceries\r\n#  pão\r\n#  Arroz\r\n#  feijão"_s);
    QTest::keyClick(listBox(form), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.listText(), u"Groceries\r\n#  pão\r\n#  Arroz\r\n#  feijão"_s);
}

void TestMoving::ctrlClickOpensALink_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<int>("caretColumn"); // where a plain click leaves the caret
    QTest::newRow("Ctrl+click on a web address")
        << 12 << Qt::KeyboardModifiers(Qt::ControlModifier) << u"https://example.org/x"_s << -1;
    QTest::newRow("Ctrl+click on a mail address")
        << 36 << Qt::KeyboardModifiers(Qt::ControlModifier) << u"mailto:ana@example.pt"_s << -1;
    QTest::newRow("Ctrl+click beside them opens nothing")
        << 4 << Qt::KeyboardModifiers(Qt::ControlModifier) << QString() << -1;
    QTest::newRow("a plain click only moves the caret")
        << 12 << Qt::KeyboardModifiers() << QString() << 12;
}

void TestMoving::ctrlClickOpensALink()
{
    QFETCH(int, column);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, opened);
    QFETCH(int, caretColumn);
    Harness h;
    h.writeFile(defaultFile, "#  one\r\n#  read https://example.org/x, ask ana@example.pt\r\n");
    Form1 &form = h.show();
    QTest::mouseClick(listBox(form)->viewport(), Qt::LeftButton, modifiers,
                      pointAt(form, {1, column}));
    QCOMPARE(h.shell.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
    if (caretColumn >= 0) {
        const lists::ListPlace caret = listdocument::placeAt(
            listBox(form)->document(), listBox(form)->textCursor().position());
        QCOMPARE(caret.line, 1);
        QVERIFY2(std::abs(caret.column - caretColumn) <= 1,
                 qPrintable(QString::number(caret.column)));
    }
    // Drawn as a link: underlined where the address is, not elsewhere.
    const QTextBlock block = listBox(form)->document()->findBlockByNumber(1);
    const QList<QTextLayout::FormatRange> formats = block.layout()->formats();
    QCOMPARE(formats.size(), 2);
    QCOMPARE(formats.front().start, 8);
    QVERIFY(formats.front().format.fontUnderline());
}

void TestMoving::openLinkFromTheMenu()
{
    Harness h;
    h.writeFile(defaultFile, "#  www.example.org\r\n#  nothing\r\n");
    Form1 &form = h.show();
    listBox(form)->setFocus();
    select(form, {1, 3}, {1, 3});
    withListMenu(form, [](QMenu *menu) {
        QAction *open = actionNamed(menu, u"OpenLink"_s);
        QVERIFY(open);
        QCOMPARE(open->text(), u"Open link"_s);
        QVERIFY(!open->isEnabled());
    });
    select(form, {0, 5}, {0, 5});
    withListMenu(form, [](QMenu *menu) { actionNamed(menu, u"OpenLink"_s)->trigger(); });
    QCOMPARE(h.shell.opened, QStringList{u"http://www.example.org"_s});
}

void TestMoving::realShellHandsTheLinkToTheDesktop()
{
    // A stand-in for the desktop's handler at the front of PATH notes what it was given.
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    QFile script(bin.filePath(u"xdg-open"_s));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // It finds no program for the link: the window says so, once the handler is over.
    script.write("#!/bin/sh\nprintf %s \"$1\" > \"" + bin.path().toUtf8() + "/target\"\nexit 3\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ":" + path);

    Harness h;
    h.writeFile(defaultFile, "#  https://example.org/pão\r\n");
    platform::DesktopShell shell;
    platform::Settings settings(h.settingsFile);
    {
        Form1 form(platform::Platform{h.dialogs, settings, h.clock, h.printer, shell, h.dir.path()},
                   nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(listBox(form)->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          pointAt(form, {0, 10}));
        QTRY_COMPARE_WITH_TIMEOUT(noticeText(form), u"The link could not be opened (31)."_s, 20000);
        QCOMPARE(bytesOf(bin.filePath(u"target"_s)), QByteArray("https://example.org/p%C3%A3o"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    qputenv("PATH", path);
}

QTEST_MAIN(TestMoving)
#include "tst_moving.moc"
