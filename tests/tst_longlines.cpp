// Long lines, large lists and characters a text box would take for its own, through the real
// window: what is shown and written back, never how long it takes (the benchmark says that).

#include "support/harness.h"

#include "app/statedirectory.h"
#include "lists/listname.h"
#include "lists/recoverystore.h"
#include "main_window/listbox/listdocument.h"
#include "main_window/picturebutton.h"
#include "support/files.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

using namespace Qt::StringLiterals;

namespace {

QString lines(int count, int from = 0)
{
    QStringList result;
    result.reserve(count);
    for (int i = from; i < from + count; ++i)
        result.append(
            QStringLiteral("#  item %1 buy some milk and bread").arg(i, 6, 10, QLatin1Char('0')));
    return result.join(u"\r\n");
}

QTextOption::WrapMode wrapOf(Form1 &form)
{
    return named<QPlainTextEdit>(form, "Text3")->wordWrapMode();
}

// Large enough to be read on the loader's thread when switched to, and shown in many slices.
constexpr int largeList = 80000;
// Long enough for a large list under the sanitizers on a slow machine.
constexpr int largeLoadMs = 120000;

enum class Quit { WhenShown, BeforeRead, WhileShowing };

bool adding(Form1 &form)
{
    return named<QPushButton>(form, "Command1")->isEnabled();
}

// The large list with the window's change, lines 10 to 999 removed.
QString largeWithoutLines10To999()
{
    return lines(10) + u"\r\n"_s + lines(largeList - 1000, 1000);
}

// The window's change to the large list once it is all shown, not yet written: lines 10 to
// 999 removed, the window active. False where the list never was all shown.
bool removeLines10To999(Form1 &form)
{
    if (!QTest::qWaitFor([&] { return adding(form); }, largeLoadMs))
        return false;
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        return false;
    auto *text = named<QPlainTextEdit>(form, "Text3");
    QTextCursor selection(text->document());
    selection.setPosition(text->document()->find(u"item 000010"_s).selectionStart() - 3);
    selection.setPosition(text->document()->find(u"item 001000"_s).selectionStart() - 3,
                          QTextCursor::KeepAnchor);
    text->setTextCursor(selection);
    QTest::mouseClick(named<QPushButton>(form, "Command2"), Qt::LeftButton);
    return form.listText() == largeWithoutLines10To999();
}

// While a merge is under way: typing goes on in the item box, and nothing changes the list
// (Add, a pick in the catalogue, an item from outside).
bool typingGoesOnWhileHeld(Form1 &form, const QString &ours)
{
    auto *item = named<QPlainTextEdit>(form, "Text1");
    item->setFocus();
    QTest::keyClicks(item, u"tea"_s);
    QTest::keyClick(item, Qt::Key_Return);
    return !adding(form) && !named<QListWidget>(form, "List1")->isEnabled()
           && item->toPlainText() == u"tea"_s && form.listText() == ours
           && form.addFromOutside(u"large"_s, u"jam"_s).status == platform::OutsideAdd::Busy;
}

} // namespace

class TestLongLines : public QObject
{
    Q_OBJECT

private slots:
    void wrapMode_data();
    void wrapMode();
    void oneLineOf10MB();
    void pasteIsCut_data();
    void pasteIsCut();
    void roundTrip_data();
    void roundTrip();
    void removeAcrossSharedParagraphs();
    void showsBeforeLoading();
    void endedBeforeLoading();
    void typedWhileLoading();
    void endedWhileShowing();
    void smallListShowsWithTheWindow();
    void switchToLargeList_data();
    void switchToLargeList();
    void newsWaitsForSwitch();
    void printedWhileSwitching();
    void changedElsewhereWhileTyping_data();
    void changedElsewhereWhileTyping();
    void mergedWhileTyping_data();
    void mergedWhileTyping();
    void conflictCopyMergedWhileTyping_data();
    void conflictCopyMergedWhileTyping();
    void restoredOnceSwitched();
    void openedFromOutsideWhileFirstRead();
};

void TestLongLines::wrapMode_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("firstWrap");
    QTest::addColumn<int>("secondWrap");
    const QString longRun = QStringLiteral("#  ") + QString(200000, u'x');
    const QString words = lines(20);
    const int anywhere = QTextOption::WrapAnywhere;
    const int atWords = QTextOption::WrapAtWordBoundaryOrAnywhere;
    QTest::newRow("words, then a long run") << words << longRun << atWords << anywhere;
    QTest::newRow("a long run, then words") << longRun << words << anywhere << atWords;
    QTest::newRow("a run just short of long")
        << QString(listdocument::longRun, u'y') << words << atWords << atWords;
    QTest::newRow("a long run after many lines")
        << lines(3000) + u"\r\n"_s + longRun << words << anywhere << atWords;
}

void TestLongLines::wrapMode()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, firstWrap);
    QFETCH(int, secondWrap);
    Harness h;
    h.writeFile(QStringLiteral("first.mv3"), first.toUtf8() + "\r\n");
    h.writeFile(QStringLiteral("second.mv3"), second.toUtf8() + "\r\n");
    Form1 &form = h.show();

    h.clickEntry(QStringLiteral("first"));
    QCOMPARE(form.arquivo(), u"first.mv3"_s);
    QCOMPARE(int(wrapOf(form)), firstWrap);
    QCOMPARE(form.listText(), first);
    QCOMPARE(form.listTextLength(), first.size());
    h.clickEntry(QStringLiteral("second"));
    QCOMPARE(int(wrapOf(form)), secondWrap);
    QCOMPARE(form.listText(), second);
    h.clickEntry(QStringLiteral("first"));
    QCOMPARE(form.listText(), first);
    QCOMPARE(h.readFile(QStringLiteral("first.mv3")), first.toUtf8() + "\r\n");
}

void TestLongLines::oneLineOf10MB()
{
    Harness h;
    const QByteArray line = "#  " + QByteArray(10'000'000, 'z');
    h.writeFile(QStringLiteral("huge.mv3"), line + "\r\n");
    h.writeFile(QStringLiteral("Molvane3.mv3"), "#  milk\r\n");
    Form1 &form = h.show();

    h.clickEntry(QStringLiteral("huge"));
    QCOMPARE(form.listTextLength(), line.size());
    QCOMPARE(form.listText().toLatin1(), line);
    QCOMPARE(int(wrapOf(form)), int(QTextOption::WrapAnywhere));
    // Shown as paragraphs of a size that is laid out at once, one line all the same.
    QVERIFY(named<QPlainTextEdit>(form, "Text3")->document()->blockCount() > 100);

    h.clickEntry(QStringLiteral("<-- Default -->"));
    QCOMPARE(form.listText(), u"#  milk"_s);
    QCOMPARE(int(wrapOf(form)), int(QTextOption::WrapAtWordBoundaryOrAnywhere));
    h.clickEntry(QStringLiteral("huge"));
    QCOMPARE(form.listText().toLatin1(), line);
    QVERIFY(form.GravarLista());
    QCOMPARE(h.readFile(QStringLiteral("huge.mv3")), line + "\r\n");
}

void TestLongLines::pasteIsCut_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("selectFrom"); // -1: nothing selected, the cursor at the end
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("result");
    const QString run(160000, u'r');
    QTest::newRow("a long run into an empty box") << "" << -1 << run << QString(250, u'r');
    QTest::newRow("after what was typed")
        << "milk " << -1 << run << u"milk "_s + QString(245, u'r');
    QTest::newRow("over a selection")
        << "milk and eggs" << 4 << run << u"milk"_s + QString(246, u'r');
    QTest::newRow("a short paste stays whole") << "milk" << -1 << " and eggs"
                                               << "milk and eggs";
    QTest::newRow("a full box takes nothing")
        << QString(250, u'a') << -1 << "b" << QString(250, u'a');
    const QString pair = QString::fromUtf8("\xF0\x9F\x8D\x8E"); // two code units
    QTest::newRow("a character of two units is not split")
        << QString(249, u'a') << -1 << pair << QString(249, u'a');
}

void TestLongLines::pasteIsCut()
{
    QFETCH(QString, typed);
    QFETCH(int, selectFrom);
    QFETCH(QString, pasted);
    QFETCH(QString, result);
    Harness h;
    Form1 &form = h.show();
    auto *box = named<QPlainTextEdit>(form, "Text1");
    box->setPlainText(typed);
    QTextCursor cursor = box->textCursor();
    cursor.movePosition(QTextCursor::End);
    if (selectFrom >= 0)
        cursor.setPosition(selectFrom, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    QApplication::clipboard()->setText(pasted);
    box->paste();
    QCOMPARE(box->toPlainText(), result);
    // The paragraph laid out holds no more than the box keeps.
    QVERIFY(box->document()->characterCount() <= 251);
}

void TestLongLines::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("copies"); // of the text, to make a list large enough to share paragraphs
    const struct
    {
        const char *name;
        char16_t c;
    } characters[] = {
        {"paragraph separator", u'\u2029'},
        {"line separator", u'\u2028'},
        {"frame start U+FDD0", u'\uFDD0'},
        {"frame end U+FDD1", u'\uFDD1'},
        {"object replacement", u'\uFFFC'},
        {"no-break space", u'\u00A0'},
        {"byte-order mark inside", u'\uFEFF'},
        {"vertical tab", u'\v'},
        {"form feed", u'\f'},
        {"stand-in U+F8F0", u'\uF8F0'},
        {"stand-in U+F8F3", u'\uF8F3'},
        {"escape U+F8F4", u'\uF8F4'},
        {"paragraph mark U+F8F5", u'\uF8F5'},
        {"lone LF stand-in U+F8F6", u'\uF8F6'},
        {"LF inside a line of a CR LF file", u'\n'},
        {"private use U+E000", u'\uE000'},
    };
    for (const auto &c : characters) {
        const QString inside
            = u"#  a"_s + QChar(c.c) + u"b\r\n#  "_s + QChar(c.c) + u"\r\n#  c"_s + QChar(c.c);
        QTest::newRow(c.name) << inside << 1;
        QTest::newRow(qPrintable(QStringLiteral("%1, large list").arg(QLatin1String(c.name))))
            << inside << 15000;
    }
    QTest::newRow("all of them in a row")
        << QString::fromUtf16(u"#  \u2029\u2028\uFDD0\uFDD1\uF8F4\uF8F0\uF8F5\uF8F4\uF8F4x") << 1;
    QTest::newRow("escape before a plain character")
        << QString::fromUtf16(u"#  \uF8F4x\uF8F4") << 1;
    QTest::newRow("a line over the paragraph size, with separators")
        << u"#  "_s + QString(40000, u'q') + QChar(u'\u2029') + QString(40000, u'w') << 1;
    QTest::newRow("a surrogate pair at the paragraph size")
        << u"#  "_s + QString(16380, u'q') + QString::fromUtf8("\xF0\x9F\x8D\x8E\xF0\x9F\x8D\x8E")
               + QString(20000, u'w')
        << 1;
}

void TestLongLines::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(int, copies);
    QStringList parts(copies, text);
    const QString list = parts.join(u"\r\n");
    QVERIFY(copies == 1 || list.size() >= listdocument::groupedFrom);
    const QByteArray bytes = list.toUtf8() + "\r\n";
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), bytes);
    Form1 &form = h.open();

    QCOMPARE(form.listText(), list);
    QCOMPARE(form.listTextLength(), list.size());
    QVERIFY(form.GravarLista());
    QCOMPARE(h.readFile(QStringLiteral("Molvane3.mv3")), bytes);
    // And once more through the file just written.
    h.open();
    QCOMPARE(h.window->listText(), list);

    // An item holding the character is added as it stands.
    if (copies == 1) {
        auto *box = named<QPlainTextEdit>(*h.window, "Text1");
        const QString item = text.mid(3).section(u"\r\n"_s, 0, 0);
        box->setPlainText(item);
        if (box->toPlainText() != item)
            return; // the box itself breaks the line there: a line break typed into the item
        QTest::mouseClick(named<QPushButton>(*h.window, "Command1"), Qt::LeftButton);
        // A line break in the item box starts a line of the list, LF or not.
        QCOMPARE(h.window->listText(),
                 list + u"\r\n#  "_s + QString(item).replace(u'\n', u"\r\n"_s));
    }
}

void TestLongLines::removeAcrossSharedParagraphs()
{
    const QString list = lines(20000);
    QVERIFY(list.size() >= listdocument::groupedFrom);
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), list.toUtf8() + "\r\n");
    Form1 &form = h.show();
    auto *text = named<QPlainTextEdit>(form, "Text3");
    QVERIFY(text->document()->blockCount() < 20000 / 10);

    // From the start of line 10 to the start of line 1000: across many shared paragraphs.
    const QTextCursor from = text->document()->find(QStringLiteral("item 000010"));
    const QTextCursor to = text->document()->find(QStringLiteral("item 001000"));
    QVERIFY(!from.isNull() && !to.isNull());
    QTextCursor selection(text->document());
    selection.setPosition(from.selectionStart() - 3);
    selection.setPosition(to.selectionStart() - 3, QTextCursor::KeepAnchor);
    text->setTextCursor(selection);
    QTest::mouseClick(named<QPushButton>(form, "Command2"), Qt::LeftButton);

    const QString expected = lines(10) + u"\r\n"_s + lines(19000, 1000);
    QCOMPARE(form.listText(), expected);
    QCOMPARE(form.listTextLength(), expected.size());
}

void TestLongLines::showsBeforeLoading()
{
    Harness h;
    // Large enough to be read once the window shows; a small one shows with the window.
    const QString list = lines(8000);
    h.writeFile(QStringLiteral("Molvane3.mv3"), list.toUtf8() + "\r\n");
    Form1 &form = h.open(Form1::FirstLoad::AfterShown);
    // Not read yet, and nothing can be added or switched meanwhile; typing goes on.
    QCOMPARE(form.listText(), QString());
    QVERIFY(!named<QPlainTextEdit>(form, "Text1")->isReadOnly());
    QVERIFY(!named<QPushButton>(form, "Command1")->isEnabled());
    QVERIFY(!named<QListWidget>(form, "List1")->isEnabled());
    QVERIFY(QGuiApplication::overrideCursor());

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Read on a thread and shown in parts: then Add is there.
    QTRY_VERIFY(named<QPushButton>(form, "Command1")->isEnabled());
    QCOMPARE(form.listText(), list);
    QCOMPARE(listdocument::text(named<QPlainTextEdit>(form, "Text3")->document()), list);
    // Its scroll range ends at its last page again, as the box's always does.
    QVERIFY(!named<QPlainTextEdit>(form, "Text3")->centerOnScroll());
    QVERIFY(!named<QPlainTextEdit>(form, "Text1")->isReadOnly());
    QVERIFY(named<QListWidget>(form, "List1")->isEnabled());
    QCOMPARE(named<QListWidget>(form, "List1")->currentItem()->text(), lists::defaultEntry());
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestLongLines::endedBeforeLoading()
{
    Harness h;
    const QByteArray bytes = lines(8000).toUtf8() + "\r\n";
    h.writeFile(QStringLiteral("Molvane3.mv3"), bytes);
    // Never shown, so never read: yet the list is what is written.
    h.open(Form1::FirstLoad::AfterShown).close();
    h.discard();
    QCOMPARE(h.readFile(QStringLiteral("Molvane3.mv3")), bytes);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestLongLines::typedWhileLoading()
{
    Harness h;
    const QString list = lines(30000);
    h.writeFile(QStringLiteral("Molvane3.mv3"), list.toUtf8() + "\r\n");
    Form1 &form = h.open(Form1::FirstLoad::AfterShown);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *item = named<QPlainTextEdit>(form, "Text1");
    // Typed while the list comes: kept, but Enter adds nothing to a list not yet there.
    QTRY_VERIFY(named<QPlainTextEdit>(form, "Text3")->document()->characterCount() > 1);
    QVERIFY(!named<QPushButton>(form, "Command1")->isEnabled());
    QTest::keyClicks(item, QStringLiteral("milk"));
    QTest::keyClick(item, Qt::Key_Return);
    QCOMPARE(item->toPlainText(), u"milk"_s);

    QTRY_VERIFY(named<QPushButton>(form, "Command1")->isEnabled());
    QCOMPARE(form.listText(), list);
    QCOMPARE(item->toPlainText(), u"milk"_s);
    // The list is past Add's limit: cleared, the item typed meanwhile is the one added.
    QTest::mouseClick(named<PictureButton>(form, "Command3"), Qt::LeftButton);
    item->setFocus();
    QTest::keyClick(item, Qt::Key_Return);
    QCOMPARE(form.listText(), u"#  milk"_s);
    QCOMPARE(listdocument::text(named<QPlainTextEdit>(form, "Text3")->document()), form.listText());
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestLongLines::endedWhileShowing()
{
    Harness h;
    const QByteArray bytes = lines(30000).toUtf8() + "\r\n";
    h.writeFile(QStringLiteral("Molvane3.mv3"), bytes);
    {
        Form1 &form = h.open(Form1::FirstLoad::AfterShown);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(named<QPlainTextEdit>(form, "Text3")->document()->characterCount() > 1);
        QVERIFY(!named<QPushButton>(form, "Command1")->isEnabled());
        form.close(); // half shown: the whole list is there to write, and unchanged
        QCOMPARE(form.listText().toUtf8() + "\r\n", bytes);
        h.discard();
    }
    QCOMPARE(h.readFile(QStringLiteral("Molvane3.mv3")), bytes);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestLongLines::smallListShowsWithTheWindow()
{
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), "#  milk\r\n");
    Form1 &form = h.open(Form1::FirstLoad::AfterShown);
    QCOMPARE(form.listText(), u"#  milk"_s);
    QVERIFY(!named<QPlainTextEdit>(form, "Text1")->isReadOnly());
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestLongLines::switchToLargeList_data()
{
    QTest::addColumn<int>("quit");
    QTest::newRow("quit once it is shown") << int(Quit::WhenShown);
    QTest::newRow("quit before it is read") << int(Quit::BeforeRead);
    QTest::newRow("quit while it is shown in slices") << int(Quit::WhileShowing);
}

void TestLongLines::switchToLargeList()
{
    QFETCH(int, quit);
    Harness h;
    const QString list = lines(largeList);
    const QByteArray bytes = list.toUtf8() + "\r\n";
    h.writeFile(u"large.mv3"_s, bytes);
    h.writeFile(u"Molvane3.mv3"_s, "#  milk\r\n");
    Form1 &form = h.show();
    typeItem(form, u"bread"_s);

    auto *text = named<QPlainTextEdit>(form, "Text3");
    h.clickEntry(u"large"_s, Harness::Wait::No);
    // The list left is written first, and shown no more under the name of the one picked;
    // that one is being read, and until it is all there nothing can be added, picked or written.
    QCOMPARE(h.readFile(u"Molvane3.mv3"_s), QByteArray("#  milk\r\n#  bread\r\n"));
    QVERIFY(text->document()->isEmpty());
    QCOMPARE(form.arquivo(), u"large.mv3"_s);
    QCOMPARE(form.carregando(), -1);
    QVERIFY(!adding(form));
    QVERIFY(!named<QListWidget>(form, "List1")->isEnabled());
    // Typing goes on meanwhile; Enter adds nothing to a list not yet there.
    auto *item = named<QPlainTextEdit>(form, "Text1");
    item->setFocus();
    QTest::keyClicks(item, u"tea"_s);
    QTest::keyClick(item, Qt::Key_Return);
    QCOMPARE(item->toPlainText(), u"tea"_s);
    // Nor can Ctrl+N leave it for a new list: nothing is asked.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    h.dialogs.answerInput(u"new"_s);
    QTest::keyClick(item, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(h.dialogs.pending(), 1);
    QVERIFY(!adding(form));
    // The help page shown and left again: still nothing to add to.
    QTest::keyClick(item, Qt::Key_F1);
    QTest::keyClick(item, Qt::Key_F1);
    QCOMPARE(form.ajuda(), 0);
    QVERIFY(!adding(form));

    QVERIFY(text->document()->isEmpty()
            || text->document()->firstBlock().text().startsWith(u"#  item 000000"_s));
    if (quit == int(Quit::WhileShowing)) {
        QTRY_VERIFY_WITH_TIMEOUT(text->document()->firstBlock().text().startsWith(u"#  item"),
                                 largeLoadMs);
        QVERIFY(!adding(form));
    }
    if (quit == int(Quit::WhenShown)) {
        QTRY_VERIFY_WITH_TIMEOUT(adding(form), largeLoadMs);
        QCOMPARE(form.carregando(), 0);
        QVERIFY(named<QListWidget>(form, "List1")->isEnabled());
        QCOMPARE(h.selectedEntry(), u"large"_s);
        QCOMPARE(listdocument::text(text->document()), list);
    }
    QVERIFY(form.close());
    // Whole at the quit, however far it had come, and written as it was read.
    QCOMPARE(form.listText(), list);
    QCOMPARE(item->toPlainText(), u"tea"_s);
    QCOMPARE(h.readFile(u"large.mv3"_s), bytes);
    QVERIFY(!h.exists(u"new.mv3"_s));
    QVERIFY(!QGuiApplication::overrideCursor());
}

namespace {

/** The window on a small default list, then a switch to a large one, still being read. */
Form1 &switchToLargeFromSmall(Harness &h, const QString &largeText)
{
    h.writeFile(u"large.mv3"_s, largeText.toUtf8() + "\r\n");
    h.writeFile(u"Molvane3.mv3"_s, "#  milk\r\n");
    Form1 &form = h.show();
    h.clickEntry(u"large"_s, Harness::Wait::No);
    return form;
}

} // namespace

void TestLongLines::newsWaitsForSwitch()
{
    Harness h;
    const QString list = lines(largeList);
    Form1 &form = switchToLargeFromSmall(h, list);
    QVERIFY(!adding(form));

    // Nothing from outside reaches a list being read, nor shows another meanwhile.
    QCOMPARE(form.addFromOutside(u"large"_s, u"jam"_s).status, platform::OutsideAdd::Busy);
    QVERIFY(!form.showListFile(u"Molvane3.mv3"_s));
    QCOMPARE(form.arquivo(), u"large.mv3"_s);
    // Another program changes it meanwhile: followed once the list is all there.
    const QString changed = list + u"\r\n#  jam"_s;
    replaceByRename(h.path(u"large.mv3"_s), changed.toUtf8() + "\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(adding(form), largeLoadMs);
    QTRY_COMPARE_WITH_TIMEOUT(form.listTextLength(), changed.size(), largeLoadMs);
    QCOMPARE(form.listText(), changed);
    QVERIFY(form.close());
    QCOMPARE(h.readFile(u"large.mv3"_s), changed.toUtf8() + "\r\n");
    QCOMPARE(h.readFile(u"Molvane3.mv3"_s), QByteArray("#  milk\r\n"));
}

void TestLongLines::printedWhileSwitching()
{
    Harness h;
    const QString list = lines(largeList);
    Form1 &form = switchToLargeFromSmall(h, list);
    QVERIFY(!adding(form));

    // Printed before it is all there: the list picked, whole; the printer fails, no PDF wanted.
    QVERIFY(QDir(h.dir.path()).mkdir(u"folder"_s));
    h.printer.outputFile = h.path(u"folder"_s);
    h.dialogs.answerMessage(platform::Dialogs::Answer::No);
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    QTest::mouseClick(named<QPushButton>(form, "Command9"), Qt::LeftButton);
    QCOMPARE(h.dialogs.pending(), 0);
    QCOMPARE(form.conteudo(), list);
    QVERIFY(adding(form));
    QCOMPARE(listdocument::text(named<QPlainTextEdit>(form, "Text3")->document()), list);
}

void TestLongLines::changedElsewhereWhileTyping_data()
{
    QTest::addColumn<int>("quit");
    QTest::addColumn<bool>("help"); // the help page shown meanwhile
    QTest::newRow("quit once it is shown") << int(Quit::WhenShown) << false;
    QTest::newRow("quit before it is read") << int(Quit::BeforeRead) << false;
    QTest::newRow("quit while it is shown in slices") << int(Quit::WhileShowing) << false;
    QTest::newRow("help shown meanwhile") << int(Quit::WhenShown) << true;
}

void TestLongLines::changedElsewhereWhileTyping()
{
    QFETCH(int, quit);
    QFETCH(bool, help);
    Harness h;
    h.writeFile(u"large.mv3"_s, lines(largeList).toUtf8() + "\r\n");
    Form1 &form = h.show();
    h.clickEntry(u"large"_s);
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Cleared and put back: the window's text is the file's, with a step to redo.
    QTest::mouseClick(named<PictureButton>(form, "Command3"), Qt::LeftButton);
    auto *item = named<QPlainTextEdit>(form, "Text1");
    item->setFocus();
    QTest::keyClick(item, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.listTextLength(), lines(largeList).size());
    QTest::keyClicks(item, u"te"_s);

    // A sync tool brings another version, with line ends of its own; the window sees it as
    // the user comes back to it.
    const QString theirs = lines(largeList, largeList);
    QByteArray bytes = theirs.toUtf8() + "\r\n";
    bytes.replace("\r\n", "\n");
    replaceByRename(h.path(u"large.mv3"_s), bytes);
    QEvent activated(QEvent::ActivationChange);
    QApplication::sendEvent(&form, &activated);

    // Read meanwhile: typing goes on; nothing can be added, picked or undone until it is there.
    QCOMPARE(form.carregando(), -1);
    QVERIFY(!adding(form));
    QVERIFY(!named<QListWidget>(form, "List1")->isEnabled());
    QTest::keyClicks(item, u"a"_s);
    QTest::keyClick(item, Qt::Key_Return);
    QTest::keyClick(item, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(item->toPlainText(), u"tea"_s);
    if (help) {
        // Nothing to add under the help page, once the list is there too.
        QTest::keyClick(item, Qt::Key_F1);
        QTRY_COMPARE_WITH_TIMEOUT(form.carregando(), 0, largeLoadMs);
        QVERIFY(!adding(form));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QCOMPARE(form.ajuda(), 0);
    }

    auto *text = named<QPlainTextEdit>(form, "Text3");
    if (quit == int(Quit::WhileShowing)) {
        QTRY_VERIFY_WITH_TIMEOUT(
            text->document()->firstBlock().text().startsWith(theirs.left(theirs.indexOf(u'\r'))),
            largeLoadMs);
        QVERIFY(!adding(form));
    }
    if (quit == int(Quit::WhenShown)) {
        QTRY_VERIFY_WITH_TIMEOUT(adding(form), largeLoadMs);
        QCOMPARE(form.carregando(), 0);
        QCOMPARE(listdocument::text(text->document()), theirs);
        // Read anew: the Clear before it is no step to redo.
        item->setFocus();
        QTest::keyClick(item, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(form.listText(), theirs);
        QCOMPARE(h.selectedEntry(), u"large"_s);
    }
    QVERIFY(form.close());
    // Whole at the quit, however far it had come; the file is as the other program wrote it.
    QCOMPARE(form.listText(), theirs);
    QCOMPARE(item->toPlainText(), u"tea"_s);
    QCOMPARE(h.readFile(u"large.mv3"_s), bytes);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestLongLines::mergedWhileTyping_data()
{
    QTest::addColumn<bool>("quit");  // quit while the merge is under way
    QTest::addColumn<bool>("again"); // the other program writes again meanwhile
    QTest::newRow("merge waited for") << false << false;
    QTest::newRow("quit meanwhile") << true << false;
    QTest::newRow("changed again meanwhile") << false << true;
    QTest::newRow("changed again, quit meanwhile") << true << true;
}

void TestLongLines::mergedWhileTyping()
{
    QFETCH(bool, quit);
    QFETCH(bool, again);
    Harness h;
    const QString list = lines(largeList);
    h.writeFile(u"large.mv3"_s, list.toUtf8() + "\r\n");
    Form1 &form = h.show();
    h.clickEntry(u"large"_s);
    QVERIFY(removeLines10To999(form));
    auto *text = named<QPlainTextEdit>(form, "Text3");
    const QString ours = largeWithoutLines10To999();

    // Another program puts an item first; the window sees it as the user comes back to it.
    const QString theirs = u"#  first\r\n"_s + list;
    replaceByRename(h.path(u"large.mv3"_s), theirs.toUtf8() + "\r\n");
    QEvent activated(QEvent::ActivationChange);
    QApplication::sendEvent(&form, &activated);

    // Merged on a thread: typing goes on; nothing can be added, picked, undone or brought
    // from outside until the merge is in.
    QCOMPARE(form.carregando(), -1);
    QVERIFY(typingGoesOnWhileHeld(form, ours));
    auto *item = named<QPlainTextEdit>(form, "Text1");
    QVERIFY(!form.showListFile(lists::defaultFileName()));
    // Whether the merge had read the first version or not, the second is merged too.
    if (again)
        replaceByRename(h.path(u"large.mv3"_s), theirs.toUtf8() + "\r\n#  last\r\n");

    const QString merged = u"#  first\r\n"_s + ours + (again ? u"\r\n#  last"_s : QString());
    if (quit) {
        // Nothing lost: the merge is finished and written before the window ends.
        QVERIFY(form.close());
        QCOMPARE(form.listText(), merged);
        QCOMPARE(h.readFile(u"large.mv3"_s), merged.toUtf8() + "\r\n");
        QCOMPARE(item->toPlainText(), u"tea"_s);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(adding(form), largeLoadMs);
    QCOMPARE(form.carregando(), 0);
    QVERIFY(named<QListWidget>(form, "List1")->isEnabled());
    QCOMPARE(form.listText(), merged);
    QCOMPARE(listdocument::text(text->document()), merged);
    QCOMPARE(h.readFile(u"large.mv3"_s), merged.toUtf8() + "\r\n");
    QVERIFY(named<QLabel>(form, "Notice")->isVisible());
    // The list is past Add's limit: cleared, the item typed meanwhile is the one added.
    QTest::mouseClick(named<PictureButton>(form, "Command3"), Qt::LeftButton);
    item->setFocus();
    QCOMPARE(item->toPlainText(), u"tea"_s);
    QTest::keyClick(item, Qt::Key_Return);
    QCOMPARE(form.listText(), u"#  tea"_s);
    // The add, the Clear, then the merge, each one step back.
    QTest::keyClick(item, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(item, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.listText(), merged);
    QTest::keyClick(item, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.listText(), ours);
    QTest::keyClick(item, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form.listText(), merged);
    QVERIFY(h.dialogs.asked.isEmpty());
    QVERIFY(form.close());
    QCOMPARE(h.readFile(u"large.mv3"_s), merged.toUtf8() + "\r\n");
}

void TestLongLines::conflictCopyMergedWhileTyping_data()
{
    QTest::addColumn<bool>("quit"); // quit while the merge is under way
    QTest::newRow("merge waited for") << false;
    QTest::newRow("quit meanwhile") << true;
}

void TestLongLines::conflictCopyMergedWhileTyping()
{
    QFETCH(bool, quit);
    Harness h;
    h.writeFile(u"large.mv3"_s, lines(largeList).toUtf8() + "\r\n");
    Form1 &form = h.show();
    h.clickEntry(u"large"_s);
    QVERIFY(removeLines10To999(form));
    auto *text = named<QPlainTextEdit>(form, "Text3");
    const QString ours = largeWithoutLines10To999();
    // The caret on a line the merge moves (line 49010).
    QTextCursor caret(text->document());
    caret.setPosition(text->document()->find(u"item 050000"_s).selectionStart() + 2);
    text->setTextCursor(caret);

    // Another machine put an item first and one in the middle; its copy comes beside the list.
    const QString copyName = u"large.sync-conflict-20270104-120000-ABCDEFG.mv3"_s;
    const QString theirs = u"#  first\r\n"_s + lines(40000) + u"\r\n#  middle\r\n"_s
                           + lines(largeList - 40000, 40000);
    h.writeFile(copyName, theirs.toUtf8() + "\r\n");
    const QString merged = u"#  first\r\n"_s + lines(10) + u"\r\n"_s + lines(39000, 1000)
                           + u"\r\n#  middle\r\n"_s + lines(largeList - 40000, 40000);

    // Read and merged on a thread: typing goes on; nothing can change the list meanwhile.
    QTRY_COMPARE_WITH_TIMEOUT(form.carregando(), -1, largeLoadMs);
    QVERIFY(typingGoesOnWhileHeld(form, ours));
    auto *item = named<QPlainTextEdit>(form, "Text1");
    if (quit) {
        // Nothing lost: the merge is finished, shown and written before the window ends, and
        // the copy is in the trash.
        QVERIFY(form.close());
        QCOMPARE(form.listText(), merged);
        QCOMPARE(h.readFile(u"large.mv3"_s), merged.toUtf8() + "\r\n");
        QVERIFY(!h.exists(copyName));
        QCOMPARE(item->toPlainText(), u"tea"_s);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(adding(form), largeLoadMs);
    QTRY_VERIFY_WITH_TIMEOUT(!h.exists(copyName), largeLoadMs);
    QCOMPARE(form.carregando(), 0);
    QCOMPARE(form.listText(), merged);
    QCOMPARE(listdocument::text(text->document()), merged);
    QCOMPARE(h.readFile(u"large.mv3"_s), merged.toUtf8() + "\r\n");
    // The caret went with its line, two lines further down now.
    const lists::ListPlace caretAt
        = listdocument::placeAt(text->document(), text->textCursor().position());
    QCOMPARE(caretAt.line, 49010 + 2);
    QCOMPARE(caretAt.column, 5);
    // One step back: the window's text as it was before the merge.
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.listText(), ours);
    QCOMPARE(listdocument::text(text->document()), ours);
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form.listText(), merged);
    QCOMPARE(item->toPlainText(), u"tea"_s);
    QVERIFY(h.dialogs.asked.isEmpty());
    QVERIFY(form.close());
    QCOMPARE(h.readFile(u"large.mv3"_s), merged.toUtf8() + "\r\n");
}

void TestLongLines::restoredOnceSwitched()
{
    Harness h;
    const QByteArray bytes = lines(largeList).toUtf8() + "\r\n";
    h.writeFile(u"large.mv3"_s, bytes);
    Form1 &first = h.show();
    h.clickEntry(u"large"_s);
    QTest::mouseClick(named<PictureButton>(first, "Command3"), Qt::LeftButton);
    typeItem(first, u"typed"_s);
    QTRY_COMPARE_WITH_TIMEOUT(lists::RecoveryStore(platform::recoveryDirectory()).pending().size(),
                              1, 10000);
    h.discard(); // as a crash: nothing written

    // Restored at start: the list is read on the loader's thread, then the copy takes its place.
    h.dialogs.answerMessage(platform::Dialogs::Answer::Yes);
    Form1 &form = h.open();
    QCOMPARE(form.arquivo(), u"large.mv3"_s);
    QTRY_VERIFY_WITH_TIMEOUT(adding(form), largeLoadMs);
    QCOMPARE(form.listText(), u"#  typed"_s);
    QCOMPARE(h.readFile(u"large.mv3"_s), bytes);
    QVERIFY(form.close());
    QCOMPARE(h.readFile(u"large.mv3"_s), QByteArray("#  typed\r\n"));
}

void TestLongLines::openedFromOutsideWhileFirstRead()
{
    Harness h;
    const QByteArray bytes = lines(largeList).toUtf8() + "\r\n";
    h.writeFile(u"Molvane3.mv3"_s, bytes);
    h.writeFile(u"other.mv3"_s, "#  o\r\n");
    Form1 &form = h.open(Form1::FirstLoad::AfterShown);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Once the first list is being read, another cannot take its place until it is there.
    QTRY_VERIFY_WITH_TIMEOUT(named<QPlainTextEdit>(form, "Text3")->document()->characterCount() > 1,
                             largeLoadMs);
    QVERIFY(!adding(form));
    QVERIFY(!form.showListFile(u"other.mv3"_s));
    QCOMPARE(form.arquivo(), lists::defaultFileName());
    QTRY_VERIFY_WITH_TIMEOUT(adding(form), largeLoadMs);
    QCOMPARE(form.listText().toUtf8() + "\r\n", bytes);
    QVERIFY(form.showListFile(u"other.mv3"_s));
    QCOMPARE(form.listText(), u"#  o"_s);
    QVERIFY(form.close());
    QCOMPARE(h.readFile(u"Molvane3.mv3"_s), bytes);
    QCOMPARE(h.readFile(u"other.mv3"_s), QByteArray("#  o\r\n"));
}

QTEST_MAIN(TestLongLines)
#include "tst_longlines.moc"
