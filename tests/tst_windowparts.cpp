// The parts the working window is wired from, each on its own: the controls, the window's
// place, the list flows, the recovery offer, the undo keys and the first load.

#include "app/settings.h"
#include "lists/currentlist.h"
#include "lists/listloader.h"
#include "main_window/catalogue/listflows.h"
#include "main_window/formcontrols.h"
#include "main_window/listbox/itemcommands.h"
#include "main_window/listbox/undokeys.h"
#include "main_window/shownlist/listload.h"
#include "main_window/shownlist/recoverykeeper.h"
#include "main_window/shownlist/recoveryoffer.h"
#include "main_window/windowplacement.h"
#include "platform/twips.h"
#include "support/doubles.h"
#include "support/files.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Answer = platform::Dialogs::Answer;
using Style = platform::Dialogs::Style;
using platform::twipsToPixels;
using namespace Qt::StringLiterals;

namespace {

/** The controls, a list of one file in a folder of its own, and its load, watched. */
struct LoadParts
{
    // The body runs after the members below are built, so the file is written and named once the
    // list and its load exist, but before a test starts any load.
    LoadParts(const QString &fileName, const QByteArray &bytes)
    {
        writeBytes(folder.filePath(fileName), bytes);
        list.setFileName(fileName);
    }
    // The size on disk, line ends included, which is what beginSwitch is given to choose how to
    // read.
    qint64 fileSize() const { return QFileInfo(list.pathOf(list.fileName())).size(); }

    // Static, so that it can initialise ui while the rest of the object is not yet built. The
    // controls are children of the form, and the returned struct only points to them.
    static FormControls builtOn(QWidget &form)
    {
        FormControls controls;
        controls.build(&form);
        return controls;
    }

    // Members are built in this order and destroyed in reverse. The form comes first so that its
    // controls outlive the items and the load that use them.
    QWidget form;
    FormControls ui = builtOn(form); // before the parts that take its controls
    QTemporaryDir folder;
    // Needs the folder's path, so the folder must stay declared above it.
    lists::CurrentList list{folder.path()};
    int uSo = 0;
    ItemCommands items{ui.Text3, ui.Text1, ui.Label4, uSo};
    LoadState state;
    ListLoad load{ui, state, list, items};
    // The spies are attached before a test can call the load, so their counts cover everything it
    // emits.
    QSignalSpy read{&load, &ListLoad::readNow};
    QSignalSpy questions{&load, &ListLoad::questionsDue};
};

} // namespace

// Each test builds just the part it needs, with temporary folders for files and ScriptedDialogs in
// place of real message boxes. The tests share only the data home, which is set once before the
// first of them runs.
class TestWindowParts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void controlsByTheirNames();
    void placement_data();
    void placement();
    void newList_data();
    void newList();
    void deleteList_data();
    void deleteList();
    void recoveryOffer_data();
    void recoveryOffer();
    void undoKeysBoxFirst();
    void firstLoad_data();
    void firstLoad();
    void switchLoad_data();
    void switchLoad();

private:
    // Kept for the whole run, so what one row puts in the trash is there for the next unless it is
    // removed.
    QTemporaryDir m_dataHome;
};

void TestWindowParts::initTestCase()
{
    // Delete's trash goes in here, never in the user's own.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome.path()));
}

void TestWindowParts::controlsByTheirNames()
{
    QWidget form;
    FormControls ui;
    ui.build(&form);
    const char *names[]
        = {"List1",    "Command10", "Command9", "Command8", "Command7", "Label5",   "Text3",
           "Text1",    "Label1",    "Shape1",   "Command1", "Command2", "Command6", "Command5",
           "Command4", "Command3",  "Label4",   "Label2",   "Label3",   "Label6",   "Timer1"};
    // Searched as QObject, so that a named child that is no widget is found too. Exactly one match
    // is required: a missing name or a doubled one both fail.
    for (const char *name : names)
        QCOMPARE(form.findChildren<QObject *>(QLatin1String(name)).size(), 1);
    // The one name that two widgets share, which is why it is not in the list above.
    QCOMPARE(form.findChildren<QWidget *>(QStringLiteral("Line1")).size(), 2);
    QCOMPARE(form.size(), QSize(twipsToPixels(7680), twipsToPixels(5415)));

    // Tab as the eye reads: the catalogue, high on the right, comes before the item box.
    QWidget *next = ui.List1;
    bool reached = false;
    // The focus chain is a ring and has no last widget, so the walk needs a limit of its own.
    for (int i = 0; i < 30 && !reached; ++i) {
        next = next->nextInFocusChain();
        reached = next == ui.Text1;
    }
    QVERIFY(reached);

    // Buttons are disabled but the item box is made read-only, so the two are checked by different
    // properties.
    ui.setEditingEnabled(false);
    QVERIFY(!ui.Command1->isEnabled());
    QVERIFY(ui.Text1->isReadOnly());
    ui.setEditingEnabled(true);
    QVERIFY(ui.Command2->isEnabled());
    QVERIFY(!ui.Text1->isReadOnly());
}

// The columns give top before left, as setPlace takes them, while a QPoint takes x first. So 1500
// and 1200 are expected as the point (1200, 1500), in pixels.
void TestWindowParts::placement_data()
{
    QTest::addColumn<int>("top"); // twips; -1 for none remembered
    QTest::addColumn<int>("left");
    QTest::addColumn<QPoint>("expected");
    const QPoint designed(twipsToPixels(2085), twipsToPixels(1755));
    QTest::newRow("nothing remembered: the designed place") << -1 << -1 << designed;
    QTest::newRow("a place remembered")
        << 1500 << 1200 << QPoint(twipsToPixels(1200), twipsToPixels(1500));
    // Each side falls back alone: left 999999 becomes 1000 twips while the top of 1500 is kept.
    // The next row is the same for the top.
    QTest::newRow("past the desktop's right edge: the fallback")
        << 1500 << 999999 << QPoint(twipsToPixels(1000), twipsToPixels(1500));
    QTest::newRow("past its bottom: the fallback")
        << 999999 << 1200 << QPoint(twipsToPixels(1200), twipsToPixels(1000));
}

void TestWindowParts::placement()
{
    QFETCH(int, top);
    QFETCH(int, left);
    QFETCH(QPoint, expected);
    QTemporaryDir dir;
    platform::Settings settings(dir.filePath(QStringLiteral("s.ini")));
    // With -1 nothing is stored, so restore() meets settings that have no place in them.
    if (top >= 0)
        settings.setPlace(top, left);
    QWidget window;
    window.setFixedSize(twipsToPixels(7680), twipsToPixels(5415));
    WindowPlacement placement(window);
    placement.restore(settings);
    QCOMPARE(window.pos(), expected);
}

// The answers are the names typed in turn, a null string being a cancelled question. The messages
// column counts the refusals that must be said on the way.
void TestWindowParts::newList_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("leaves");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("messages");
    QTest::newRow("a new name") << QStringList{u"Shop"_s} << true << int(ListFlows::Made::Created)
                                << 0;
    QTest::newRow("given up") << QStringList{QString()} << true << int(ListFlows::Made::Cancelled)
                              << 0;
    QTest::newRow("a sync tool's name, then a good one")
        << QStringList{u"~syncthing~Shop"_s, u"Shop"_s} << true << int(ListFlows::Made::Created)
        << 1;
    // "WORK" clashes with "work" in the names handed to newList, so the comparison ignores case.
    QTest::newRow("a name taken, in another case, then given up")
        << QStringList{u"WORK"_s, QString()} << true << int(ListFlows::Made::Cancelled) << 1;
    // A good name is not enough: when the callback says the shown list cannot be left, nothing is
    // created and no message is shown.
    QTest::newRow("the shown list cannot be left")
        << QStringList{u"Shop"_s} << false << int(ListFlows::Made::Cancelled) << 0;
}

void TestWindowParts::newList()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, leaves);
    QFETCH(int, status);
    QFETCH(int, messages);
    QTemporaryDir folder;
    lists::CurrentList list(folder.path());
    ScriptedDialogs dialogs;
    // Each refusal is said, and the name asked for again.
    for (qsizetype i = 0; i < answers.size(); ++i) {
        // Refused names come first in a row, so the first answers, as many as there are messages,
        // each get an OK as well. For "~syncthing~Shop" then "Shop" the script is name, OK, name.
        dialogs.answerInput(answers.at(i));
        if (i < messages)
            dialogs.answerMessage(Answer::Ok);
    }
    ListFlows flows(dialogs, list, nullptr);
    int left = 0;
    // The taken name is known only from this list of names, since the folder starts empty.
    const ListFlows::Made made
        = flows.newList({QStringLiteral("<-- Default -->"), QStringLiteral("work")}, [&] {
              ++left;
              return leaves;
          });
    QCOMPARE(int(made.status), status);
    // No scripted answer may be left over, which would mean a question or a refusal was skipped.
    QCOMPARE(dialogs.pending(), 0);
    const bool created = status == int(ListFlows::Made::Created);
    QCOMPARE(QFileInfo::exists(folder.filePath(QStringLiteral("Shop.mv3"))), created);
    // The shown list is left once, and only for a name that is taken.
    QCOMPARE(left, created || !leaves ? 1 : 0);
}

// Only a Yes with the text kept removes the list. If the callback cannot keep the text, even a Yes
// leaves the file where it is.
void TestWindowParts::deleteList_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("kept"); // the window's text is where the trash takes it from
    QTest::addColumn<bool>("gone");
    QTest::newRow("yes") << int(Answer::Yes) << true << true;
    QTest::newRow("yes, the text shown nowhere") << int(Answer::Yes) << false << false;
    QTest::newRow("no") << int(Answer::No) << true << false;
}

void TestWindowParts::deleteList()
{
    QFETCH(int, answer);
    QFETCH(bool, kept);
    QFETCH(bool, gone);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("work.mv3")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#  w\r\n");
    // Closed before the deletion, so that the bytes are on disk and no longer in the file's
    // buffer.
    file.close();
    lists::CurrentList list(folder.path());
    ScriptedDialogs dialogs;
    dialogs.answerMessage(Answer(answer));
    ListFlows flows(dialogs, list, nullptr);
    int keptAsked = 0;
    QCOMPARE(flows.deleteList(QStringLiteral("work.mv3"),
                              [&] {
                                  ++keptAsked;
                                  return kept;
                              }),
             gone);
    // The text is asked for only after a Yes, so a No has no side effect.
    QCOMPARE(keptAsked, answer == int(Answer::Yes) ? 1 : 0);
    QCOMPARE(dialogs.asked.first().style, Style::Question);
    // No is the default button, so a hasty Enter deletes nothing.
    QCOMPARE(dialogs.asked.first().defaultButton, std::optional<Answer>(Answer::No));
    QCOMPARE(file.exists(), !gone);
    // Never deleted for good: the trash keeps it.
    QCOMPARE(QFileInfo::exists(m_dataHome.filePath(QStringLiteral("Trash/files/work.mv3"))), gone);
    // The rows share one trash. A work.mv3 left by the first row would make the later rows, which
    // expect none there, fail.
    QFile::remove(m_dataHome.filePath(QStringLiteral("Trash/files/work.mv3")));
    QFile::remove(m_dataHome.filePath(QStringLiteral("Trash/info/work.mv3.trashinfo")));
}

// An answer of -1 means that no dialog is scripted, because none should appear.
void TestWindowParts::recoveryOffer_data()
{
    QTest::addColumn<QString>("copied");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("changes accepted") << "#  a\r\n#  b" << int(Answer::Yes) << true << true;
    QTest::newRow("changes refused") << "#  a\r\n#  b" << int(Answer::No) << true << false;
    // The file holds "#  a\r\n" and the copy "#  a". The last line break does not count as a
    // change, so there is nothing to offer.
    QTest::newRow("the file holds them already") << "#  a" << -1 << false << false;
}

void TestWindowParts::recoveryOffer()
{
    QFETCH(QString, copied);
    QFETCH(int, answer);
    QFETCH(bool, offered);
    QFETCH(bool, accepted);
    QTemporaryDir folder;
    QTemporaryDir copies;
    QFile file(folder.filePath(QStringLiteral("work.mv3")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#  a\r\n");
    file.close();
    // Copies are saved and looked up by the list's path, so the same absolute form has to serve
    // for both.
    const QString listPath = QFileInfo(file.fileName()).absoluteFilePath();
    // The keeper is told of no shown list, and its copies live in a folder apart from the lists,
    // so the only copy the offer can meet is the one saved here.
    RecoveryKeeper keeper(copies.path(), {}, [] { return RecoveryKeeper::Shown{}; });
    // Made from the file as it still is, so the copy is offered in its place.
    QVERIFY(keeper.store().save(listPath, copied, lists::RecoveryBase::of(true, "#  a\r\n")).ok);

    lists::CurrentList list(folder.path());
    ScriptedDialogs dialogs;
    if (answer >= 0)
        dialogs.answerMessage(Answer(answer));
    RecoveryOffer offer(dialogs, keeper, list, nullptr);
    // Holds a value only when the user accepts. Both a refusal and no offer at all leave it empty.
    const std::optional<RecoveryOffer::Accepted> restored = offer.ask().restore;
    QCOMPARE(dialogs.asked.size(), offered ? 1 : 0);
    QCOMPARE(restored.has_value(), accepted);
    if (accepted) {
        QCOMPARE(restored->fileName, QStringLiteral("work.mv3"));
        QCOMPARE(restored->text, copied);
    }
    // Refused or written already, the copy goes; accepted, it stays until the list is written.
    QCOMPARE(keeper.store().load(listPath).has_value(), accepted);
}

// Covers who takes Ctrl+Z and Ctrl+Y while the item box has the focus: the box as long as it has
// steps of its own, then the list, and the list only while the callback allows it.
void TestWindowParts::undoKeysBoxFirst()
{
    QWidget window;
    // The window is the parent of these widgets and deletes them, so nothing here does.
    auto *text3 = new QPlainTextEdit(&window);
    auto *text1 = new QPlainTextEdit(&window);
    auto *label4 = new QLabel(&window);
    int uSo = 1;
    ItemCommands items(text3, text1, label4, uSo);
    bool mayStep = true;
    // The lambda captures mayStep by reference, so changing the variable below changes the answer
    // the keys get.
    new UndoKeys(&window, text1, text3, items, [&] { return mayStep; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    text1->setFocus();
    text1->setPlainText(QStringLiteral("milk"));
    items.add();
    QCOMPARE(items.listText(), QStringLiteral("#  milk"));
    QTest::keyClicks(text1, QStringLiteral("ab"));

    // The box's own typing goes first, then the list.
    QTest::keyClick(text1, Qt::Key_Z, Qt::ControlModifier);
    // Only the typed "ab" has to be gone. How many steps the box still holds is left open, and the
    // loop below uses them up.
    QVERIFY(!text1->toPlainText().contains(QStringLiteral("ab")));
    QCOMPARE(items.listText(), QStringLiteral("#  milk"));
    while (text1->document()->isUndoAvailable())
        QTest::keyClick(text1, Qt::Key_Z, Qt::ControlModifier);
    // The box has nothing left to undo, so this Ctrl+Z would reach the list. With stepping
    // forbidden it must change nothing.
    mayStep = false;
    QTest::keyClick(text1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(items.listText(), QStringLiteral("#  milk"));
    mayStep = true;
    QTest::keyClick(text1, Qt::Key_Z, Qt::ControlModifier);
    // The same key, now allowed, undoes the add, and the list is empty again.
    QCOMPARE(items.listText(), QString());
    // With nothing of the box's own to redo, redo steps the list.
    text1->document()->clearUndoRedoStacks();
    // Without the clearing above, Ctrl+Y would bring back the box's own undone typing before it
    // touched the list.
    QTest::keyClick(text1, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(items.listText(), QStringLiteral("#  milk"));
}

// The size is only a number passed to begin(): 10 << 20 is 10,485,760 bytes, though the file on
// disk holds two short items. Only a large list in a window already to be shown first is put off.
void TestWindowParts::firstLoad_data()
{
    QTest::addColumn<bool>("afterShown");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("readNow");
    QTest::newRow("at once") << false << qint64(10 << 20) << true;
    QTest::newRow("after shown, a small list") << true << qint64(1000) << true;
    QTest::newRow("after shown, a large list") << true << qint64(10 << 20) << false;
}

void TestWindowParts::firstLoad()
{
    QFETCH(bool, afterShown);
    QFETCH(qint64, size);
    QFETCH(bool, readNow);
    LoadParts parts(QStringLiteral("Molvane3.mv3"), "#  a\r\n#  b\r\n");
    const FormControls &ui = parts.ui;
    ListLoad &load = parts.load;
    // True tells the caller to read at once. False means the load waits for the window and will
    // emit readNow itself.
    QCOMPARE(load.begin(afterShown, size), readNow);
    if (!readNow) {
        // Typing goes on, but nothing can be picked or added, and outside news waits.
        QCOMPARE(parts.state.carregando(), -1);
        QVERIFY(!ui.List1->isEnabled());
        QVERIFY(!ui.Command10->isEnabled());
        QVERIFY(!ui.Command1->isEnabled());
        QVERIFY(!ui.Text1->isReadOnly());
    }
    // Painting is what sets a waiting load going. The questions must not come from inside this
    // call, hence the count of 0 straight after it.
    load.windowPainted();
    QCOMPARE(parts.questions.count(), 0);
    // The questions arrive through the event loop, and only when the load was to follow the
    // showing of the window.
    QTRY_COMPARE(parts.questions.count(), afterShown ? 1 : 0);
    // readNow is emitted only for the load that was put off. In the other rows begin() has already
    // given the answer.
    QCOMPARE(parts.read.count(), readNow ? 0 : 1);
    QCOMPARE(parts.state.carregando(), 0);
    QVERIFY(ui.List1->isEnabled());
    // Once only, however often the window is painted or ends.
    load.windowPainted();
    load.finish();
    // Lets the event loop run, so that a wrongly queued second signal would arrive and be counted.
    QTest::qWait(20);
    QCOMPARE(parts.questions.count(), afterShown ? 1 : 0);
    QCOMPARE(parts.read.count(), readNow ? 0 : 1);
}

// The item counts put the file on either side of ListLoad::readAtOnce: 10 items make 110 bytes,
// 25000 make 363,890.
void TestWindowParts::switchLoad_data()
{
    QTest::addColumn<int>("itemCount");
    QTest::addColumn<bool>("endAtOnce");
    QTest::newRow("a small list, read at once") << 10 << false;
    QTest::newRow("a large list, read meanwhile") << 25000 << false;
    QTest::newRow("a large list, ended before it is read") << 25000 << true;
}

void TestWindowParts::switchLoad()
{
    QFETCH(int, itemCount);
    QFETCH(bool, endAtOnce);
    QStringList lines;
    for (int i = 0; i < itemCount; ++i)
        lines.append(QStringLiteral("#  item %1").arg(i));
    // The text has no line break at its end but the file gets one. What is read back is compared
    // with the text, so the final break must have been dropped.
    const QString text = lines.join(QStringLiteral("\r\n"));
    LoadParts parts(QStringLiteral("other.mv3"), text.toUtf8() + "\r\n");
    const FormControls &ui = parts.ui;
    ListLoad &load = parts.load;

    const qint64 size = parts.fileSize();
    const bool atOnce = size < ListLoad::readAtOnce;
    // Ties the rows to the threshold. If readAtOnce moved past one of the two sizes, a row would
    // silently test the other path, and this line fails instead.
    QCOMPARE(atOnce, itemCount < 1000);
    QCOMPARE(load.beginSwitch(size), atOnce);
    if (atOnce) {
        QCOMPARE(parts.state.carregando(), 0);
        QVERIFY(!load.waiting());
        // A list small enough to be read at once starts no loader, so there is none to take.
        QVERIFY(!load.takeLoader());
        return;
    }
    // Typing goes on, but nothing can be picked or added, and outside news waits.
    QCOMPARE(parts.state.carregando(), -1);
    QVERIFY(load.waiting());
    QVERIFY(!ui.List1->isEnabled());
    QVERIFY(!ui.Command10->isEnabled());
    QVERIFY(!ui.Command1->isEnabled());
    QVERIFY(!ui.Text1->isReadOnly());
    // overrideCursor() is null when no cursor is set over the application's own, so this checks
    // that one is shown during the load. The later check wants it taken away again.
    QVERIFY(QGuiApplication::overrideCursor());
    // Called before the event loop has run again, so the load is cut short while it is still
    // waiting. It must still end with the whole list read.
    if (endAtOnce)
        load.finish();
    QTRY_COMPARE(parts.read.count(), 1);
    QCOMPARE(parts.state.carregando(), 0);
    QVERIFY(!load.waiting());
    QVERIFY(ui.List1->isEnabled());
    QVERIFY(!QGuiApplication::overrideCursor());
    // What was read is the list's file, whole, however early the load ended.
    const std::unique_ptr<lists::ListLoader> loader = load.takeLoader();
    // takeLoader() hands the loader over to the test, which now owns it and reads the result from
    // it.
    QVERIFY(loader);
    QCOMPARE(loader->result().list.fileName(), QStringLiteral("other.mv3"));
    QCOMPARE(loader->result().list.text(), text);
    // When the load runs its course, the list box is filled as well. After an early end only the
    // loader's result is checked.
    if (!endAtOnce)
        QCOMPARE(parts.items.listText(), text);
    // A switch is no start: nothing is asked.
    QTest::qWait(20);
    QCOMPARE(parts.questions.count(), 0);
    QCOMPARE(parts.read.count(), 1);
}

// Builds a QApplication before the tests run, which the widgets made in them need.
QTEST_MAIN(TestWindowParts)
#include "tst_windowparts.moc"
