// The window over a lists folder that other programs change: real files, real timing, the
// folder's watch made quick.

#include "support/files.h"
#include "support/harness.h"
#include "support/names.h"
#include "support/nobody.h"

#include "app/listdirectory.h"
#include "app/statedirectory.h"
#include "lists/versionhistory.h"
#include "lists/versionkeeper.h"
#include "main_window/picturebutton.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include <QSet>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Answer = platform::Dialogs::Answer;
using Style = platform::Dialogs::Style;
using namespace Qt::StringLiterals;

namespace {

// The harness's clock stands still at this moment.
const QString keptShop = u"Shop (outside 2021-03-05 13-05-00).mv3"_s;
// Limit for what follows a file's disappearance, which comes only after a grace for files that
// return. The waits end as soon as their condition holds, so the full time passes only in a
// failing test.
constexpr int vanishedMs = 10000;
// Several of quickWatch's settles, for one that should not happen.
constexpr int quietMs = 600;

// Leaves by the window's own button, which has to have closed it by the time the click returns. A
// failing QVERIFY here marks the test failed but returns only from this helper.
void exitWindow(Form1 &form)
{
    QTest::mouseClick(named<PictureButton>(form, "Command4"), Qt::LeftButton);
    QVERIFY(!form.isVisible());
}

// Both have to hold: the button that adds an item is enabled and the item box takes text.
bool editingEnabled(const Form1 &form)
{
    return named<QPushButton>(form, "Command1")->isEnabled()
           && !named<QPlainTextEdit>(form, "Text1")->isReadOnly();
}

// Follows links, so a link gives its target's mode. The mask keeps the permissions with the set-id
// and sticky bits and drops the file's type: 0100600 gives 0600. A file that cannot be looked at
// gives 0.
unsigned modeOf(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

/** Another program appending numbered lines to a list, as `echo >>` does, on a thread. */
class Appender
{
public:
    Appender(const QString &path, int lines, std::chrono::microseconds every)
        : m_thread([this, path = QFile::encodeName(path), lines, every] {
            // The file is opened by its path anew for each line, so each line goes to whichever
            // file bears the name at that moment. One write with O_APPEND puts the whole line at
            // the end.
            for (int i = 0; i < lines; ++i) {
                const QByteArray line = "#  theirs " + QByteArray::number(i) + "\r\n";
                // Between this open and the write the window may put a new file under the name.
                // The line then lands on the file that was replaced, and the window has to bring
                // it over.
                const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
                if (fd < 0 || ::write(fd, line.constData(), size_t(line.size())) != line.size())
                    m_failed = true;
                if (fd >= 0)
                    ::close(fd);
                std::this_thread::sleep_for(every);
            }
            // Set after the last line's sleep, on success and failure alike, so a loop that waits
            // on appending() comes to its end.
            m_appending = false;
        })
    {
    }
    // A test that returns early at a failed check never calls join(), and destroying a std::thread
    // still running would end the whole process.
    ~Appender()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    bool appending() const { return m_appending; }
    /** Whether every line went in. */
    bool join()
    {
        // Waiting first makes m_failed final before it is read. To be called once at most, since a
        // thread already joined cannot be joined again.
        m_thread.join();
        return !m_failed;
    }

private:
    std::atomic<bool> m_failed = false;
    std::atomic<bool> m_appending = true;
    // Declared last because members are initialised in this order: the thread starts at once and
    // writes the two flags above, which must exist by then.
    std::thread m_thread;
};

/** A list's lines, each once: a line found twice fails the test. */
QSet<QByteArray> linesOnce(const QByteArray &bytes)
{
    QSet<QByteArray> seen;
    // The carriage return is dropped, so CRLF and LF files compare alike. Text that ends in a line
    // break gives one empty piece at its end; an empty line elsewhere as well would count as found
    // twice.
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // qFail() records the failure and returns, so the loop goes on and names each further
        // double too.
        if (seen.contains(line))
            QTest::qFail("a line twice: " + line, __FILE__, __LINE__);
        seen.insert(line);
    }
    return seen;
}

/** The numbers of the appender's lines missing from the file; empty for none. */
QByteArray appendedLost(const QByteArray &bytes, int appended)
{
    // Gives the missing numbers as text for the failure message, " 3 17" for two lines lost. Going
    // through linesOnce(), it also fails the test for a line merged in twice.
    const QSet<QByteArray> lines = linesOnce(bytes);
    QByteArray lost;
    for (int i = 0; i < appended; ++i) {
        if (!lines.contains("#  theirs " + QByteArray::number(i)))
            lost += ' ' + QByteArray::number(i);
    }
    return lost;
}

} // namespace

// Each test has a harness and a temporary folder of its own, changes the files behind the window's
// back and then waits until the window has acted. An empty dialogs.asked shows that the user was
// not interrupted.
class TestSharedFolder : public QObject
{
    Q_OBJECT

private slots:
    void unchangedListFollowsTheFile_data();
    void unchangedListFollowsTheFile();
    void touchWithoutChange();
    void bothChanged_data();
    void bothChanged();
    void tickMergedWithAnOutsideChange_data();
    void tickMergedWithAnOutsideChange();
    void notMergeable_data();
    void notMergeable();
    void typingGoesOnThroughAMerge();
    void helpPageStaysOverAnOutsideChange_data();
    void helpPageStaysOverAnOutsideChange();
    void appenderAndWindow();
    void appenderWhileTheWindowLeaves_data();
    void appenderWhileTheWindowLeaves();
    void lateWriteToTheFileReplaced_data();
    void lateWriteToTheFileReplaced();
    void outsideChangeJustBeforeASwitch();
    void versionsKept();
    void largeListVersionKeptAside();
    void vanished_data();
    void vanished();
    void renamedWithChangesByAnotherWindow();
    void catalogueFollowsTheFolder();
    void chooseFolder_data();
    void chooseFolder();
    void folderOfTheRun_data();
    void folderOfTheRun();
    void folderThatCannotHoldLists_data();
    void folderThatCannotHoldLists();
    void chosenFolderUnusableAtStart_data();
    void chosenFolderUnusableAtStart();
    void linkPlantedByAnotherUser_data();
    void linkPlantedByAnotherUser();
};

void TestSharedFolder::unchangedListFollowsTheFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("subfolder"); // the lists folder inside the temporary one

    QTest::newRow("replaced by rename") << u"rename"_s << QString();
    QTest::newRow("written in place") << u"in place"_s << QString();
    QTest::newRow("deleted, then written again") << u"delete"_s << QString();
    QTest::newRow("a burst of writes") << u"burst"_s << QString();
    QTest::newRow("a folder on a path with spaces") << u"rename"_s << u"My lists/to do"_s;
}

void TestSharedFolder::unchangedListFollowsTheFile()
{
    QFETCH(QString, how);
    QFETCH(QString, subfolder);
    Harness h{quickWatch};
    if (how == u"delete") // the file comes back well within the program's own grace
        h.watchTiming.vanishGraceMs = lists::WatchTiming().vanishGraceMs;
    if (!subfolder.isEmpty()) {
        h.listDirectory = h.dir.filePath(subfolder);
        QVERIFY(QDir().mkpath(h.listDirectory));
    }
    // The harness takes names relative to its temporary folder, not to the lists folder, so a list
    // in a subfolder needs that subfolder in front.
    const auto at = [&](const QString &fileName) {
        return subfolder.isEmpty() ? fileName : subfolder + u'/' + fileName;
    };
    h.writeFile(at(shop), "#  milk\r\n");
    Form1 &form = h.show();
    h.clickEntry(u"Shop"_s);
    QCOMPARE(form.listText(), u"#  milk"_s);

    // The second line holds only a space. A load leaves it out of the list's text, and the
    // expected text below does not have it.
    const QByteArray outside("#  milk\r\n \r\n#  bread\r\n#  eggs\r\n");
    if (how == u"rename") {
        replaceByRename(h.path(at(shop)), outside);
    } else if (how == u"in place") {
        h.writeFile(at(shop), outside);
    } else if (how == u"delete") {
        QVERIFY(QFile::remove(h.path(at(shop))));
        // The event loop runs during this wait, so the window has time to see the file missing. It
        // must neither close the list nor empty it, as the file is back before the grace ends.
        QTest::qWait(400); // past a settle, well within the grace for a vanished file
        h.writeFile(at(shop), outside);
    } else {
        // Twenty writes 20 ms apart, about 0.4 s of changes, and then the text that counts.
        // Whatever states the window reads on the way, it has to end at the last one.
        for (int i = 0; i < 20; ++i) {
            h.writeFile(at(shop), "#  step " + QByteArray::number(i) + "\r\n");
            QTest::qWait(20);
        }
        h.writeFile(at(shop), outside);
    }
    // Shown as a load shows it, with its counter; nothing asked.
    QTRY_COMPARE_WITH_TIMEOUT(form.listText(), u"#  milk\r\n#  bread\r\n#  eggs"_s, settledMs);
    // Four and not three: the counter follows the lines of the file as read, the blank one
    // included, while the text shown has three items.
    QCOMPARE(named<QLabel>(form, "Label4")->text(), u"4"_s);
    QCOMPARE(form.arquivo(), shop);
    QCOMPARE(h.selectedEntry(), u"Shop"_s);
    QVERIFY(h.dialogs.asked.isEmpty());

    // The window's own text now, written as any other.
    typeItem(form, u"tea"_s);
    exitWindow(form);
    // The window writes its own text, so the blank line that the other program put in is gone from
    // the file as well.
    QCOMPARE(h.readFile(at(shop)), QByteArray("#  milk\r\n#  bread\r\n#  eggs\r\n#  tea\r\n"));
    // Only the one list: no version kept aside, and no file made for the default list, which was
    // shown first but had nothing put in.
    QCOMPARE(QDir(h.listDirectory.isEmpty() ? h.dir.path() : h.listDirectory)
                 .entryList({u"*.mv3"_s}, QDir::Files, QDir::Name),
             QStringList{shop});
}

void TestSharedFolder::touchWithoutChange()
{
    Harness h{quickWatch};
    Form1 &form = h.showOn(shop, "#  milk\r\n");
    typeItem(form, u"bread"_s);
    {
        QFile file(h.path(shop));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Moves the file's time a minute ahead and leaves its bytes alone. The window holds an
        // unwritten item, so taking the time alone for a change would start a merge or put a
        // version aside.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                 QFileDevice::FileModificationTime));
    }
    QTest::qWait(quietMs);
    QCOMPARE(form.listText(), u"#  milk\r\n#  bread"_s);
    exitWindow(form);
    QVERIFY(h.dialogs.asked.isEmpty());
    QCOMPARE(h.readFile(shop), QByteArray("#  milk\r\n#  bread\r\n"));
    QVERIFY(!h.exists(keptShop));
}

void TestSharedFolder::bothChanged_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("outside");
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QByteArray>("merged");
    QTest::addColumn<QString>("told");
    // The notice for changes at different places. The one below it is for changes that met at the
    // same place, where the lines of both sides are kept.
    const QString merged = u"Another program changed the list \"Shop\" while you were changing "
                           "it too: both changes are in the list now. Ctrl+Z undoes the merge."_s;
    const QString overlapped
        = u"Another program changed the list \"Shop\" while you were changing it too: both "
          "changes are in the list now, and where both changed the same items both versions "
          "are kept, yours first. Ctrl+Z undoes the merge."_s;
    // Both sides add a line right after milk, the window bread and the other program eggs. Neither
    // replaces the other: bread goes first as the window's own, then eggs.
    QTest::newRow("added at the same place: both kept, the window's first")
        << QByteArray("#  milk\r\n") << QByteArray("#  milk\r\n#  eggs\r\n") << false
        << QByteArray("#  milk\r\n#  bread\r\n#  eggs\r\n") << overlapped;
    QTest::newRow("removed outside, added in the window, written in place")
        << QByteArray("#  milk\r\n#  tea\r\n#  jam\r\n") << QByteArray("#  tea\r\n#  jam\r\n")
        << true << QByteArray("#  tea\r\n#  jam\r\n#  bread\r\n") << merged;
    // The line ends of the other program's version win: the merged file is LF throughout, the
    // window's own bread included.
    QTest::newRow("made LF outside in place, an item removed")
        << QByteArray("#  milk\r\n#  tea\r\n#  jam\r\n") << QByteArray("#  milk\n#  jam\n") << true
        << QByteArray("#  milk\n#  jam\n#  bread\n") << merged;
    QTest::newRow("in Portuguese")
        << QByteArray("#  milk\r\n#  tea\r\n") << QByteArray("#  milk\r\n") << false
        << QByteArray("#  milk\r\n#  bread\r\n")
        << u"Outro programa alterou a lista \"Shop\" enquanto você também a alterava: as "
           "alterações dos dois estão na lista agora. Ctrl+Z desfaz a junção."_s;
}

void TestSharedFolder::bothChanged()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, outside);
    QFETCH(bool, inPlace);
    QFETCH(QByteArray, merged);
    QFETCH(QString, told);
    Harness h{quickWatch};
    // The language comes from the expected notice itself, so the row needs no column for it. It is
    // stored before the window is made, which reads its settings as it starts.
    if (told.startsWith(u"Outro"))
        h.storeSetting(u"Idioma"_s, u"2"_s);
    Form1 &form = h.showOn(shop, file);
    typeItem(form, u"bread"_s);
    // The text with bread and without the other side's lines, kept to compare with after the undo.
    const QString ours = form.listText();

    if (inPlace)
        h.writeFile(shop, outside);
    else
        replaceByRename(h.path(shop), outside);
    // Merged into the window and written at once, so the other program sees both sides.
    QTRY_COMPARE_WITH_TIMEOUT(h.readFile(shop), merged, settledMs);
    // The list's text has CRLF between its lines whatever the file uses, and none at the end. A
    // merged file of "#  milk\n#  jam\n#  bread\n" is expected as three lines joined by CRLF, with
    // a count of 3.
    const QString mergedText = QString::fromUtf8(merged).replace(u"\r\n"_s, u"\n"_s);
    QCOMPARE(form.listText(), mergedText.chopped(1).replace(u"\n"_s, u"\r\n"_s));
    QCOMPARE(form.uSo, int(mergedText.count(u'\n')));
    QCOMPARE(named<QLabel>(form, "Label4")->text(), QString::number(form.uSo));
    auto *notice = named<QLabel>(form, "Notice");
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), told);
    // The notice must not take the keyboard focus, or keys meant for the item box would go to it.
    QCOMPARE(notice->focusPolicy(), Qt::NoFocus);
    QVERIFY(h.dialogs.asked.isEmpty());
    QVERIFY(!h.exists(keptShop));
    QCOMPARE(h.entries(), (QStringList{defaultEntry, u"Shop"_s}));
    QVERIFY(editingEnabled(form));

    // One step: Ctrl+Z gives back the window's text as it was before the merge.
    auto *itemBox = named<QPlainTextEdit>(form, "Text1");
    // The keys go to the item box, yet it is the list's text that steps back. The whole merge is a
    // single step, however many lines it changed, and one Ctrl+Shift+Z brings it back.
    QTest::keyClick(itemBox, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.listText(), ours);
    QTest::keyClick(itemBox, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form.listText(), mergedText.chopped(1).replace(u"\n"_s, u"\r\n"_s));

    // Again while the notice shows: merged the same way, nothing waits for the user.
    typeItem(form, u"jam2"_s);
    // The second outside version keeps the line ends the file has by now, so that this round
    // changes only items.
    const QByteArray end = merged.contains("\r\n") ? "\r\n" : "\n";
    // Made from the merged file and without jam2, which only the window holds. The new line is at
    // the top and jam2 at the end, so both have to survive.
    const QByteArray again = "#  first" + end + merged;
    replaceByRename(h.path(shop), again);
    QTRY_VERIFY_WITH_TIMEOUT(form.listText().startsWith(u"#  first\r\n"_s), settledMs);
    QVERIFY(form.listText().endsWith(u"#  jam2"_s));
    QTRY_VERIFY(h.readFile(shop).endsWith("#  jam2" + end));
    QVERIFY(h.dialogs.asked.isEmpty());

    // The window's own write is no outside change.
    QTest::qWait(quietMs);
    exitWindow(form);
    QVERIFY(h.dialogs.asked.isEmpty());
    // After two merges and the window's own writes nothing was put aside: a version taken for
    // foreign by mistake would show up here.
    QCOMPARE(QDir(h.dir.path()).entryList({u"*(outside*"_s}, QDir::Files), QStringList());
}

void TestSharedFolder::notMergeable_data()
{
    QTest::addColumn<QByteArray>("outside");
    QTest::addColumn<QString>("why");
    // The length is passed because the bytes hold NUL characters, at the first of which a plain C
    // string would end.
    QTest::newRow("NUL characters")
        << QByteArray("#  caf\xc3\xa9\r\n#  x\0y\r\n", 16) << u"it holds NUL characters now"_s;
    // The same text in UTF-16, with its byte-order mark.
    QTest::newRow("another encoding")
        << QByteArray("\xff\xfe#\0 \0 \0c\0a\0f\0\xe9\0\r\0\n\0", 20) << u"its encoding changed"_s;
}

void TestSharedFolder::notMergeable()
{
    QFETCH(QByteArray, outside);
    QFETCH(QString, why);
    Harness h{quickWatch};
    Form1 &form = h.showOn(shop, "#  caf\xc3\xa9\r\n");
    typeItem(form, u"bread"_s);

    replaceByRename(h.path(shop), outside);
    // The other program goes on writing to its version after the window's write replaced it.
    const int late = ::open(QFile::encodeName(h.path(shop)).constData(), O_WRONLY | O_APPEND);
    // The descriptor belongs to the file itself and not to its name. Once the window's write has
    // put a new file under the name, what is written here still goes to the old one.
    QVERIFY(late >= 0);
    // Kept as a list of its own, with a word; the window's text stays the list.
    QTRY_VERIFY_WITH_TIMEOUT(h.exists(keptShop), settledMs);
    QCOMPARE(h.readFile(keptShop), outside);
    // The window's own text goes back under the list's name, in the encoding the list had when it
    // was read.
    QTRY_COMPARE(h.readFile(shop), QByteArray("#  caf\xc3\xa9\r\n#  bread\r\n"));
    QCOMPARE(form.listText(), u"#  café\r\n#  bread"_s);
    auto *notice = named<QLabel>(form, "Notice");
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(),
             u"Another program changed the list \"Shop\" in a way that cannot be merged with "
             "your changes ("_s
                 + why
                 + u"). Your version stays as the list; the other one is kept as the list "
                   "\"Shop (outside 2021-03-05 13-05-00)\"."_s);
    QVERIFY(h.dialogs.asked.isEmpty());
    QCOMPARE(h.selectedEntry(), u"Shop"_s);

    // O_APPEND puts these bytes behind those already there, so the replaced file now holds the
    // outside text twice. That is what the second kept list must contain.
    QCOMPARE(::write(late, outside.constData(), size_t(outside.size())), outside.size());
    ::close(late);
    // The clock stands still, so the second version would get the same name as the first. It gets
    // a number behind it, and the first one stays as it was.
    const QString keptAgain = u"Shop (outside 2021-03-05 13-05-00) 2.mv3"_s;
    QTRY_VERIFY_WITH_TIMEOUT(h.exists(keptAgain), settledMs);
    QCOMPARE(h.readFile(keptAgain), outside + outside);
    QCOMPARE(h.readFile(shop), QByteArray("#  caf\xc3\xa9\r\n#  bread\r\n"));
    exitWindow(form);
    QVERIFY(h.dialogs.asked.isEmpty());
}

void TestSharedFolder::helpPageStaysOverAnOutsideChange_data()
{
    // Without changes of its own the window simply reads the file again; with them it has to
    // merge. The help page must outlast both ways.
    QTest::addColumn<bool>("ownChanges");
    QTest::newRow("read again") << false;
    QTest::newRow("merged") << true;
}

// The list under the help page changes, and the page still covers it: nothing to add to.
void TestSharedFolder::helpPageStaysOverAnOutsideChange()
{
    QFETCH(bool, ownChanges);
    Harness h{quickWatch};
    Form1 &form = h.showOn(shop, "#  milk\r\n");
    if (ownChanges)
        typeItem(form, u"bread"_s);
    QTest::mouseClick(named<PictureButton>(form, "Command6"), Qt::LeftButton);
    // 1 while the help page covers the list; the page also blocks adding and typing, which must
    // not come back when the text beneath it changes.
    QCOMPARE(form.ajuda(), 1);
    QVERIFY(!editingEnabled(form));

    replaceByRename(h.path(shop), "#  eggs\r\n#  milk\r\n");
    // The other program puts eggs before milk and the window has bread after it. The places
    // differ, so the merge is plain: eggs, milk, bread.
    const QString shown
        = ownChanges ? u"#  eggs\r\n#  milk\r\n#  bread"_s : u"#  eggs\r\n#  milk"_s;
    QTRY_COMPARE_WITH_TIMEOUT(form.listText(), shown, settledMs);
    QCOMPARE(form.ajuda(), 1);
    QVERIFY(!editingEnabled(form));
    QVERIFY(named<QLabel>(form, "Label5")->isVisible());

    // A second click on the same button closes the page, and only then can the list be changed
    // again.
    QTest::mouseClick(named<PictureButton>(form, "Command6"), Qt::LeftButton);
    QVERIFY(editingEnabled(form));
}

void TestSharedFolder::typingGoesOnThroughAMerge()
{
    Harness h{quickWatch};
    Form1 &form = h.showOn(shop, "#  milk\r\n");
    typeItem(form, u"bread"_s);
    auto *itemBox = named<QPlainTextEdit>(form, "Text1");
    itemBox->setFocus();
    // Half an item, typed and not yet added with Enter. A merge that reset the item box would lose
    // it, and one that moved the focus would send the rest elsewhere.
    QTest::keyClicks(itemBox, u"butt"_s);

    replaceByRename(h.path(shop), "#  milk\r\n#  eggs\r\n");
    // The notice is the sign that the merge is done; from here on the checks see the window after
    // it.
    QTRY_VERIFY_WITH_TIMEOUT(named<QLabel>(form, "Notice")->isVisible(), settledMs);
    // The keys go on reaching the item box, and Enter adds the whole item.
    QCOMPARE(form.focusWidget(), itemBox);
    QCOMPARE(itemBox->toPlainText(), u"butt"_s);
    QVERIFY(itemBox->document()->isUndoAvailable()); // the typing keeps its steps
    QTest::keyClicks(itemBox, u"er"_s);
    QTest::keyClick(itemBox, Qt::Key_Return);
    // Bread comes before eggs as the window's own line at the same place; butter is added
    // afterwards and so goes last.
    QCOMPARE(form.listText(), u"#  milk\r\n#  bread\r\n#  eggs\r\n#  butter"_s);
    QCOMPARE(form.focusWidget(), itemBox);
    QVERIFY(h.dialogs.asked.isEmpty());
    exitWindow(form);
    QCOMPARE(h.readFile(shop), QByteArray("#  milk\r\n#  bread\r\n#  eggs\r\n#  butter\r\n"));
}

void TestSharedFolder::appenderAndWindow()
{
    Harness h{quickWatch};
    Form1 &form = h.showOn(shop, "#  start\r\n");

    // Another program appends a line every 10 ms for 10 s; meanwhile the window adds items.
    constexpr int appended = 1000;
    Appender appender(h.path(shop), appended, std::chrono::milliseconds(10));
    int ours = 0;
    while (appender.appending()) {
        // An item about every tenth of a second, so some hundred of them across the ten seconds.
        // The wait lets the event loop run, and in it the window notices the appended lines and
        // merges them.
        typeItem(form, u"mine "_s + QString::number(ours++));
        QTest::qWait(97);
    }
    QVERIFY(appender.join());
    // The number of the last line is no part of any other's.
    QTRY_VERIFY_WITH_TIMEOUT(form.listText().contains(u"#  theirs %1"_s.arg(appended - 1)),
                             settledMs);
    // Only after the last appended line has reached the window, so the last write has both sides'
    // text to put down.
    exitWindow(form);
    QVERIFY(h.dialogs.asked.isEmpty());

    // Every line of both sides, each once.
    const QByteArray lost = appendedLost(h.readFile(shop), appended);
    QVERIFY2(lost.isEmpty(), lost.constData());
    const QSet<QByteArray> seen = linesOnce(h.readFile(shop));
    QVERIFY(seen.contains("#  start"));
    for (int i = 0; i < ours; ++i)
        QVERIFY2(seen.contains("#  mine " + QByteArray::number(i)), QByteArray::number(i));
}

void TestSharedFolder::appenderWhileTheWindowLeaves_data()
{
    QTest::addColumn<bool>("quitting"); // else a switch to another list
    QTest::newRow("quit") << true;
    QTest::newRow("switch") << false;
}

void TestSharedFolder::appenderWhileTheWindowLeaves()
{
    QFETCH(bool, quitting);
    // The window's last write races the appender's lines: each round, some land on the file
    // that write replaces.
    for (int round = 0; round < 5; ++round) {
        Harness h{quickWatch};
        Form1 &form = h.showOn(shop, "#  start\r\n");
        typeItem(form, u"mine"_s);
        constexpr int appended = 300;
        // 300 lines at least 200 microseconds apart take 60 ms or more. The 20 ms wait below puts
        // the window's leaving in the middle of them, with lines before, during and after its last
        // write.
        Appender appender(h.path(shop), appended, std::chrono::microseconds(200));
        QTest::qWait(20);
        if (quitting)
            exitWindow(form);
        else
            h.clickEntry(defaultEntry);
        QVERIFY(appender.join());
        // After a switch the window is still there and may bring the lines over a little later,
        // hence the wait. After a quit none is given: the lines that hit the replaced file must be
        // in by the time the appender has finished.
        if (!quitting) {
            QTRY_VERIFY_WITH_TIMEOUT(appendedLost(h.readFile(shop), appended).isEmpty(), settledMs);
            exitWindow(form);
        }
        QVERIFY(h.dialogs.asked.isEmpty());
        const QByteArray lost = appendedLost(h.readFile(shop), appended);
        QVERIFY2(lost.isEmpty(), lost.constData());
        QVERIFY(linesOnce(h.readFile(shop)).contains("#  mine"));
    }
}

void TestSharedFolder::lateWriteToTheFileReplaced_data()
{
    QTest::addColumn<bool>("merged"); // replaced by a merge's write, else by a switch's
    QTest::newRow("merge") << true;
    QTest::newRow("switch") << false;
}

void TestSharedFolder::lateWriteToTheFileReplaced()
{
    QFETCH(bool, merged);
    Harness h{quickWatch};
    Form1 &form = h.showOn(shop, "#  milk\r\n");
    typeItem(form, u"tea"_s);

    // An `echo >>` opens the file, then the window's write replaces it, then the line goes in.
    const QByteArray path = QFile::encodeName(h.path(shop));
    // Opened before the window writes and held open throughout, so this descriptor stays on the
    // file that the write is going to replace.
    const int late = ::open(path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    QVERIFY(late >= 0);
    if (merged) {
        // A second program's complete append. It gives the window, which holds tea, an outside
        // change to merge, and the merge's write is what replaces the file that late has open.
        const int now = ::open(path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        QVERIFY(now >= 0);
        QCOMPARE(::write(now, "#  bread\r\n", 10), 10);
        ::close(now);
        QTRY_VERIFY_WITH_TIMEOUT(h.readFile(shop).contains("#  tea"), settledMs);
    } else {
        // The switch writes the list before the click returns, so the replacement has already
        // happened and the file can be read at once.
        h.clickEntry(defaultEntry);
        QCOMPARE(h.readFile(shop), QByteArray("#  milk\r\n#  tea\r\n"));
    }
    // Goes to a file that has no name any more. Only a window that still looks at the replaced
    // file can save this line.
    QCOMPARE(::write(late, "#  late\r\n", 9), 9);
    ::close(late);

    // In the switch row the list is no longer the one shown, and the line still has to get into
    // its file.
    QTRY_VERIFY_WITH_TIMEOUT(h.readFile(shop).contains("#  late\r\n"), settledMs);
    if (merged)
        QTRY_COMPARE(form.listText(), u"#  milk\r\n#  tea\r\n#  bread\r\n#  late"_s);
    exitWindow(form);
    QVERIFY(h.dialogs.asked.isEmpty());
    const QSet<QByteArray> lines = linesOnce(h.readFile(shop));
    QVERIFY(lines.contains("#  tea"));
    QVERIFY(lines.contains("#  late"));
}

void TestSharedFolder::outsideChangeJustBeforeASwitch()
{
    Harness h{quickWatch};
    Form1 &form = h.showOn(shop, "#  milk\r\n#  tea\r\n");
    typeItem(form, u"bread"_s);

    // No time for an event to settle: the switch compares before it writes.
    h.writeFile(shop, "#  eggs\r\n#  milk\r\n#  tea\r\n");
    // No event loop ran since the write above, so the merge must take place inside the switch
    // itself. The file is read right after it without a wait.
    h.clickEntry(defaultEntry);
    QVERIFY(h.dialogs.asked.isEmpty());
    QVERIFY(!h.exists(keptShop));
    QCOMPARE(h.readFile(shop), QByteArray("#  eggs\r\n#  milk\r\n#  tea\r\n#  bread\r\n"));
    // The outside change does not hold the switch up: the list asked for is shown, and its entry
    // is selected.
    QCOMPARE(form.arquivo(), defaultFile);
    QCOMPARE(h.selectedEntry(), defaultEntry);
}

void TestSharedFolder::tickMergedWithAnOutsideChange_data()
{
    QTest::addColumn<QByteArray>("outside");
    QTest::addColumn<QByteArray>("merged");
    QTest::newRow("an item appended outside, as --add does")
        << QByteArray("#  milk\r\n#  tea\r\n#  bread\r\n")
        << QByteArray("#  [x] milk\r\n#  tea\r\n#  bread\r\n");
    // The window changed only the tick and the other program only the text of the same line. Both
    // go into one line instead of being kept as two versions of it.
    QTest::newRow("the ticked item's text changed outside: one line, ticked")
        << QByteArray("#  milk (2 l)\r\n#  tea\r\n")
        << QByteArray("#  [x] milk (2 l)\r\n#  tea\r\n");
    // A removal outside wins over a tick in the window: the ticked item does not come back.
    QTest::newRow("the ticked item removed outside")
        << QByteArray("#  tea\r\n#  jam\r\n") << QByteArray("#  tea\r\n#  jam\r\n");
}

void TestSharedFolder::tickMergedWithAnOutsideChange()
{
    QFETCH(QByteArray, outside);
    QFETCH(QByteArray, merged);
    Harness h{quickWatch};
    Form1 &form = h.showOn(shop, "#  milk\r\n#  tea\r\n");
    auto *listBox = named<QPlainTextEdit>(form, "Text3");
    // Ctrl+D ticks the line that the cursor is in, so the cursor is first put on milk.
    listBox->moveCursor(QTextCursor::Start);
    QTest::keyClick(listBox, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(form.listText(), u"#  [x] milk\r\n#  tea"_s);
    replaceByRename(h.path(shop), outside);
    QTRY_COMPARE_WITH_TIMEOUT(form.listText(), QString::fromUtf8(merged).chopped(2), settledMs);
    QTRY_COMPARE_WITH_TIMEOUT(h.readFile(shop), merged, settledMs);
    QVERIFY(h.dialogs.asked.isEmpty());
}

void TestSharedFolder::versionsKept()
{
    Harness h{quickWatch};
    Form1 &form = h.showOn(shop, "#  milk\r\n");
    typeItem(form, u"bread"_s);
    replaceByRename(h.path(shop), "#  milk\r\n#  eggs\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(h.readFile(shop), QByteArray("#  milk\r\n#  bread\r\n#  eggs\r\n"),
                              settledMs);
    QTest::mouseClick(named<PictureButton>(form, "Command3"), Qt::LeftButton);
    exitWindow(form);
    // What Clear leaves behind is a single line break and not a file of no bytes.
    QCOMPARE(h.readFile(shop), QByteArray("\r\n"));

    // What was read, both sides of the merge, and the text Clear took away; never in the
    // lists folder, and private.
    const lists::VersionHistory history(platform::historyDirectory(),
                                        [&] { return h.clock.now(); });
    // A set, so that neither the order nor a text kept twice matters. A version that cannot be
    // read becomes "(unread)" and makes the compare fail.
    QSet<QString> texts;
    for (const lists::ListVersion &version : history.versions(h.path(shop))) {
        texts.insert(history.read(h.path(shop), version.id).value_or(u"(unread)"_s));
        QCOMPARE(modeOf(platform::historyDirectory() + u'/' + version.id), 0600u);
    }
    // In turn: the list as first read, the other program's version, the window's own before the
    // merge, and the merged text that was on screen when Clear was clicked.
    QCOMPARE(texts, (QSet<QString>{u"#  milk"_s, u"#  milk\r\n#  eggs"_s, u"#  milk\r\n#  bread"_s,
                                   u"#  milk\r\n#  bread\r\n#  eggs"_s}));
    QCOMPARE(modeOf(platform::historyDirectory()), 0700u);
    QVERIFY(!platform::historyDirectory().startsWith(h.dir.path()));
}

void TestSharedFolder::largeListVersionKeptAside()
{
    Harness h{quickWatch};
    QByteArray large;
    // Fills the list until it is more than asideBytes long, so its version takes the path meant
    // for large lists.
    while (large.size() < lists::VersionKeeper::asideBytes + 100)
        large += "#  milk and bread for the week\r\n";
    h.writeFile(shop, large);
    const QString work = u"Work.mv3"_s;
    h.writeFile(work, "#  call the bank\r\n");
    Form1 &form = h.show();
    h.clickEntry(u"Shop"_s);
    // The text is plain ASCII, so its length comes close to the file's size. More than half of it,
    // with no load under way, means that the large list itself is shown.
    QTRY_VERIFY_WITH_TIMEOUT(form.carregando() == 0 && form.listTextLength() > large.size() / 2,
                             settledMs);
    // A switch while its version is under way keeps both, in the order they came.
    h.clickEntry(u"Work"_s);

    const lists::VersionHistory history(platform::historyDirectory(),
                                        [&] { return h.clock.now(); });
    // The large version may still be on its way when the switch has returned, so both histories
    // are waited for.
    QTRY_COMPARE_WITH_TIMEOUT(history.versions(h.path(shop)).size(), 1, settledMs);
    QTRY_COMPARE_WITH_TIMEOUT(history.versions(h.path(work)).size(), 1, settledMs);
    const lists::ListVersion shopVersion = history.versions(h.path(shop)).first();
    const lists::ListVersion workVersion = history.versions(h.path(work)).first();
    QCOMPARE(history.read(h.path(shop), shopVersion.id), QString::fromUtf8(large.chopped(2)));
    QCOMPARE(history.read(h.path(work), workVersion.id), u"#  call the bank"_s);
    // Strictly earlier, even with the harness's clock standing still: the first list's version has
    // to sort before the second's.
    QVERIFY(shopVersion.time < workVersion.time);
    QCOMPARE(modeOf(platform::historyDirectory() + u'/' + shopVersion.id), 0600u);
    QCOMPARE(modeOf(platform::historyDirectory()), 0700u);
}

void TestSharedFolder::vanished_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("portuguese");

    QTest::newRow("a list, unchanged") << shop << false << false;
    QTest::newRow("the default list, unchanged") << defaultFile << false << false;
    QTest::newRow("a list with changes") << shop << true << false;
    QTest::newRow("a list with changes, in Portuguese") << shop << true << true;
}

void TestSharedFolder::vanished()
{
    QFETCH(QString, fileName);
    QFETCH(bool, changed);
    QFETCH(bool, portuguese);
    Harness h{quickWatch};
    if (portuguese)
        h.storeSetting(u"Idioma"_s, u"2"_s);
    // The default list gets a file here, so that one of the rows has something to remove.
    h.writeFile(defaultFile, "#  d\r\n");
    h.writeFile(shop, "#  milk\r\n");
    Form1 &form = h.show();
    if (fileName == shop)
        h.clickEntry(u"Shop"_s);
    if (changed)
        typeItem(form, u"bread"_s);
    QVERIFY(QFile::remove(h.path(fileName)));

    // With changes in the window the list is kept and written again. Without them it is closed,
    // unless it is the default list, which only becomes empty.
    if (changed) {
        // Written back, and said once.
        QTRY_VERIFY_WITH_TIMEOUT(h.exists(shop), vanishedMs);
        QCOMPARE(h.readFile(shop), QByteArray("#  milk\r\n#  bread\r\n"));
        QVERIFY(h.dialogs.asked.isEmpty());
        QCOMPARE(named<QLabel>(form, "Notice")->text(),
                 portuguese ? u"Outro programa apagou a lista \"Shop\" enquanto ela tinha "
                              "alterações suas. Ela foi gravada de novo, com as suas alterações."_s
                            : u"Another program deleted the list \"Shop\" while it held your "
                              "changes. It was written again, with your changes."_s);
        QCOMPARE(form.arquivo(), shop);
        QCOMPARE(h.selectedEntry(), u"Shop"_s);
        QVERIFY(editingEnabled(form));
        return;
    }
    if (fileName == shop) {
        // Closed as after Delete.
        QTRY_VERIFY_WITH_TIMEOUT(form.arquivo().isEmpty(), vanishedMs);
        QCOMPARE(h.entries(), QStringList{defaultEntry});
        QCOMPARE(h.selectedEntry(), QString());
        QCOMPARE(form.listText(), QString());
        QVERIFY(!editingEnabled(form));
        // Leaving must not write the closed list back: the file was deleted on purpose, as far as
        // the window can tell.
        exitWindow(form);
        QVERIFY(!h.exists(shop));
        QVERIFY(h.dialogs.asked.isEmpty());
        return;
    }
    // The default list keeps its entry, empty, and gets a file only once something is put in.
    QTRY_COMPARE_WITH_TIMEOUT(form.listText(), QString(), vanishedMs);
    QCOMPARE(form.arquivo(), defaultFile);
    QCOMPARE(h.entries(), (QStringList{defaultEntry, u"Shop"_s}));
    QCOMPARE(h.selectedEntry(), defaultEntry);
    QVERIFY(!h.exists(defaultFile));
    // The first item put in makes the default list's file again.
    typeItem(form, u"tea"_s);
    exitWindow(form);
    QCOMPARE(h.readFile(defaultFile), QByteArray("#  tea\r\n"));
    QVERIFY(h.dialogs.asked.isEmpty());
}

// Two windows on one folder, as two machines on a synced one: the other one a process of its
// own, with a home of its own and none of this one's session bus. The one that renames held
// changes, so it wrote them first: the renamed file is no longer what the other last read.
void TestSharedFolder::renamedWithChangesByAnotherWindow()
{
    Harness here{quickWatch};
    here.writeFile(defaultFile, "#  d\r\n");
    here.writeFile(shop, "#  milk\r\n#  tea\r\n");
    QProcess there;
    QProcessEnvironment environment = here.childEnvironment();
    // Without the bus address the other window cannot find this one, so the folder's files are all
    // that links them.
    environment.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
    environment.insert(u"WINDOWCHILD_QUICK_WATCH"_s, u"1"_s);
    there.setProcessEnvironment(environment);
    there.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    there.start(QStringLiteral(WINDOWCHILD_BINARY), {here.dir.path(), u"bread"_s, u"wait"_s, shop});
    QVERIFY(there.waitForStarted(10000));
    // The child prints "added" once it has its item. The file is still as written above, so bread
    // exists only in the child's memory when the rename comes.
    QVERIFY(there.waitForReadyRead(20000));
    QVERIFY(there.readAllStandardOutput().contains("added"));
    QCOMPARE(here.readFile(shop), QByteArray("#  milk\r\n#  tea\r\n"));

    Form1 &form = here.show();
    QVERIFY(form.showListFile(shop));
    typeItem(form, u"eggs"_s);
    // Queued before F2 is pressed, as the dialog asking for the new name is answered from this
    // queue.
    here.dialogs.answerInput(u"Market"_s);
    QTest::keyClick(named<QListWidget>(form, "List1"), Qt::Key_F2);
    QCOMPARE(form.arquivo(), u"Market.mv3"_s);
    // The rename took eggs along, so the file now under the new name differs from the bytes the
    // child read under the old one. The child cannot know it by its content alone.
    QCOMPARE(here.readFile(u"Market.mv3"_s), QByteArray("#  milk\r\n#  tea\r\n#  eggs\r\n"));

    // The other follows the list to its new name and merges its own item into it there.
    const QByteArray both("#  milk\r\n#  tea\r\n#  bread\r\n#  eggs\r\n");
    // The child may have to wait out the grace for a vanished file before it follows the rename,
    // and its write then has to settle: the two limits are added.
    QTRY_COMPARE_WITH_TIMEOUT(here.readFile(u"Market.mv3"_s), both, vanishedMs + settledMs);
    QTRY_COMPARE_WITH_TIMEOUT(form.listText(), QString::fromUtf8(both).chopped(2), settledMs);
    // Ended as the session ends it, writing what it holds: never under the old name.
    QTest::qWait(quietMs);
    QCOMPARE(::kill(pid_t(there.processId()), SIGTERM), 0);
    QVERIFY(there.waitForFinished(20000));
    // The child has to end through its own shutdown on SIGTERM. Killed outright, it would report a
    // crash, and nothing would be shown about what it writes on leaving.
    QCOMPARE(there.exitStatus(), QProcess::NormalExit);
    QVERIFY(!here.exists(shop));
    QCOMPARE(here.readFile(u"Market.mv3"_s), both);
    QCOMPARE(QDir(here.dir.path()).entryList({u"*.mv3"_s}, QDir::Files),
             (QStringList{u"Market.mv3"_s, defaultFile}));
}

void TestSharedFolder::catalogueFollowsTheFolder()
{
    Harness h{quickWatch};
    h.writeFile(shop, "#  milk\r\n");
    h.writeFile(u"Old.mv3"_s, "#  o\r\n");
    Form1 &form = h.show();
    h.clickEntry(u"Shop"_s);
    // An item not yet written, so that the new listing of the folder happens while the window
    // holds changes.
    typeItem(form, u"bread"_s);

    h.writeFile(u"New.mv3"_s, "#  n\r\n");
    QVERIFY(QFile::remove(h.path(u"Old.mv3"_s)));
    // What sync tools and editors keep beside a list while they write or lock it.
    h.writeFile(u"~syncthing~Shop.mv3"_s, "#  part\r\n");
    h.writeFile(u"~$Shop.mv3"_s, "lock");
    // A sync tool's conflict copy is a list like any other.
    h.writeFile(u"Shop.sync-conflict-20261222-101500-ABCDEFG.mv3"_s, "#  c\r\n");
    // The default list's entry is there without a file. Old has gone, New has come, and the two
    // files whose names begin with a tilde are not listed.
    const QStringList expected{defaultEntry, u"New"_s, u"Shop"_s,
                               u"Shop.sync-conflict-20261222-101500-ABCDEFG"_s};
    QTRY_COMPARE_WITH_TIMEOUT(h.entries(), expected, settledMs);
    // Listing the folder again must keep the selection and must not load the list anew, which
    // would drop bread.
    QCOMPARE(h.selectedEntry(), u"Shop"_s);
    QCOMPARE(form.listText(), u"#  milk\r\n#  bread"_s);
    QCOMPARE(form.arquivo(), shop);
    QVERIFY(h.dialogs.asked.isEmpty());

    h.clickEntry(u"New"_s);
    QCOMPARE(form.listText(), u"#  n"_s);
    QCOMPARE(h.readFile(shop), QByteArray("#  milk\r\n#  bread\r\n"));
}

void TestSharedFolder::chooseFolder_data()
{
    QTest::addColumn<bool>("portuguese");
    QTest::addColumn<QString>("chosen"); // inside the temporary folder; empty: cancelled
    QTest::addColumn<bool>("usable");

    QTest::newRow("a folder with spaces in its path") << false << u"Synced lists/mine"_s << true;
    QTest::newRow("in Portuguese") << true << u"other"_s << true;
    QTest::newRow("cancelled") << false << QString() << false;
    QTest::newRow("under a file: cannot hold lists") << false << u"a file/lists"_s << false;
}

void TestSharedFolder::chooseFolder()
{
    QFETCH(bool, portuguese);
    QFETCH(QString, chosen);
    QFETCH(bool, usable);
    Harness h{quickWatch};
    if (portuguese)
        h.storeSetting(u"Idioma"_s, u"2"_s);
    h.writeFile(u"a file"_s, "not a folder");
    h.writeFile(shop, "#  milk\r\n");
    QTemporaryDir other;
    // A null string stands for a dialog that was cancelled. The other rows get a folder outside
    // the harness's own.
    const QString folder = chosen.isEmpty() ? QString() : other.filePath(chosen);
    if (usable) {
        QVERIFY(QDir().mkpath(folder));
        QFile file(QDir(folder).filePath(u"There.mv3"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#  there\r\n");
    }
    Form1 &form = h.show();
    h.clickEntry(u"Shop"_s);
    typeItem(form, u"bread"_s);

    // On the catalogue's context menu, in the window's language.
    QListWidget *list = named<QListWidget>(form, "List1");
    QCOMPARE(list->contextMenuPolicy(), Qt::ActionsContextMenu);
    QAction *action = named<QAction>(form, "ListsFolder");
    QVERIFY(list->actions().contains(action));
    QCOMPARE(action->text(), portuguese ? u"Pasta das listas…"_s : u"Lists folder…"_s);

    // For the unusable row this lies below "a file", which was written as a plain file, so no
    // folder can be made there, not even by root.
    const QString failing = chosen.isEmpty() ? QString() : h.path(chosen);
    h.dialogs.answerFolder(usable ? folder : failing);
    // Only a folder that was chosen and turned down brings a message. Cancelling says nothing, so
    // no answer is queued for it.
    if (!chosen.isEmpty() && !usable)
        h.dialogs.answerMessage(Answer::Ok);
    action->trigger();
    QCOMPARE(h.dialogs.pending(), 0);
    QCOMPARE(h.dialogs.asked.first().kind, Asked::Folder);
    QCOMPARE(h.dialogs.asked.first().text,
             portuguese ? u"Escolha a pasta das listas"_s : u"Choose the folder of the lists"_s);
    QCOMPARE(h.dialogs.asked.first().defaultText, h.dir.path());

    if (!usable) {
        if (!chosen.isEmpty()) {
            QCOMPARE(h.dialogs.asked.at(1).style, Style::Error);
            QVERIFY(h.dialogs.asked.at(1).text.contains(u"cannot hold lists"_s));
        }
        QCOMPARE(form.arquivo(), shop);
        QCOMPARE(form.listText(), u"#  milk\r\n#  bread"_s);
        QCOMPARE(h.storedSetting(u"Folder"_s), QString());
        // A failed or cancelled choice does not even write the list shown: bread is still only in
        // the window.
        QCOMPARE(h.readFile(shop), QByteArray("#  milk\r\n"));
        return;
    }
    // The list shown reached its own folder first; the new folder's default list is shown.
    QCOMPARE(h.readFile(shop), QByteArray("#  milk\r\n#  bread\r\n"));
    QCOMPARE(h.storedSetting(u"Folder"_s), folder);
    QCOMPARE(form.arquivo(), defaultFile);
    QCOMPARE(h.entries(), (QStringList{defaultEntry, u"There"_s}));
    QCOMPARE(h.selectedEntry(), defaultEntry);

    h.clickEntry(u"There"_s);
    QCOMPARE(form.listText(), u"#  there"_s);
    // The new folder is the one watched.
    {
        // Written straight into the new folder, past the window, in a block so that the file is
        // closed before the wait.
        QFile file(QDir(folder).filePath(u"There.mv3"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#  from elsewhere\r\n");
    }
    QTRY_COMPARE_WITH_TIMEOUT(form.listText(), u"#  from elsewhere"_s, settledMs);
    typeItem(form, u"tea"_s);
    exitWindow(form);
    QFile written(QDir(folder).filePath(u"There.mv3"_s));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("#  from elsewhere\r\n#  tea\r\n"));
    // Its default list had no file, and nothing put in it makes none.
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath(defaultFile)));
}

// The command line comes first, then the folder the user chose if it can be used, then the
// default. The folder given on the command line is not made by the test, so it wins without having
// to exist.
void TestSharedFolder::folderOfTheRun_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("stored");   // "-": nothing stored
    QTest::addColumn<QString>("expected"); // "default": the folder of a run with no choice

    QTest::newRow("the command line wins") << u"/tmp/given"_s << u"/tmp"_s << u"/tmp/given"_s;
    QTest::newRow("the folder the user chose") << QString() << u"/tmp"_s << u"/tmp"_s;
    QTest::newRow("neither") << QString() << u"-"_s << u"default"_s;
    QTest::newRow("a chosen folder that is gone")
        << QString() << u"/nonexistent/lists"_s << u"default"_s;
    QTest::newRow("a chosen file, no folder") << QString() << u"/etc/hostname"_s << u"default"_s;
    // Root may even write there; still no place for lists.
    QTest::newRow("a chosen folder of the kernel's: proc")
        << QString() << u"/proc/self"_s << u"default"_s;
    QTest::newRow("sysfs") << QString() << u"/sys/kernel"_s << u"default"_s;
    QTest::newRow("devtmpfs") << QString() << u"/dev"_s << u"default"_s;
}

void TestSharedFolder::folderOfTheRun()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    // "-" becomes no value at all, which is a different thing from a stored but empty string.
    const std::optional<QString> chosen
        = stored == u"-" ? std::nullopt : std::optional<QString>(stored);
    QCOMPARE(platform::listDirectory(commandLine, chosen),
             expected == u"default" ? platform::listDirectory() : expected);
}

void TestSharedFolder::folderThatCannotHoldLists_data()
{
    QTest::addColumn<bool>("portuguese");
    QTest::newRow("English") << false;
    QTest::newRow("Portuguese") << true;
}

void TestSharedFolder::folderThatCannotHoldLists()
{
    QFETCH(bool, portuguese);
    Harness h{quickWatch};
    if (portuguese)
        h.storeSetting(u"Idioma"_s, u"2"_s);
    h.writeFile(u"plain"_s, "a file, no folder");
    // Below a plain file, so the lists folder cannot be created.
    h.listDirectory = h.path(u"plain/lists"_s);
    h.dialogs.answerMessage(Answer::Ok);
    Form1 &form = h.show();
    // The message may come only once the window is up and events run, hence the wait.
    QTRY_COMPARE(h.dialogs.asked.size(), 1);
    const Asked &told = h.dialogs.asked.first();
    QCOMPARE(told.style, Style::Error);
    QVERIFY2(told.text.startsWith(portuguese ? u"As listas não podem ser guardadas na pasta"_s
                                             : u"The lists cannot be kept in the folder"_s),
             qPrintable(told.text));
    QVERIFY(told.text.contains(h.listDirectory));
    // Once: neither the catalogue nor another look at the window says it again.
    typeItem(form, u"milk"_s);
    QTest::qWait(quietMs);
    QCOMPARE(h.dialogs.asked.size(), 1);
    h.discard();
}

// The reason in brackets is the system's own text for the error, and for a kernel file system a
// sentence of the program's that names it.
void TestSharedFolder::chosenFolderUnusableAtStart_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("reason");
    QTest::newRow("gone") << u"/nonexistent/lists"_s << u"No such file or directory"_s;
    QTest::newRow("a file") << u"/etc/hostname"_s << u"Not a directory"_s;
    QTest::newRow("proc") << u"/proc/self"_s
                          << u"proc is a file system of the kernel's, not of files"_s;
}

void TestSharedFolder::chosenFolderUnusableAtStart()
{
    QFETCH(QString, chosen);
    QFETCH(QString, reason);
    Harness h{quickWatch};
    h.storeSetting(u"Folder"_s, chosen);
    h.dialogs.answerMessage(Answer::Ok);
    Form1 &form = h.show();
    QTRY_COMPARE(h.dialogs.asked.size(), 1);
    const Asked &told = h.dialogs.asked.first();
    // A warning and not an error, since the run goes on in another folder;
    // folderThatCannotHoldLists() has the case where there is none to go on in.
    QCOMPARE(told.style, Style::Exclamation);
    QCOMPARE(told.text,
             u"The lists folder chosen before, \"%1\", cannot be used now (%2). The "
             "lists of this run are in \"%3\"; the choice stays for the next start."_s.arg(
                 chosen, reason, h.dir.path()));
    typeItem(form, u"milk"_s);
    exitWindow(form);
    // The choice is left as it was, so a folder that is only absent for now, such as an unmounted
    // disk, is used again at a later start.
    QCOMPARE(h.storedSetting(u"Folder"_s), chosen);
    QCOMPARE(h.readFile(defaultFile), QByteArray("#  milk\r\n"));
}

void TestSharedFolder::linkPlantedByAnotherUser_data()
{
    // The mode decides who besides the owner may put a link into the folder: anybody, anybody but
    // only over files of their own (sticky), or the members of a group.
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("folderOfNobody"); // so the link is the folder owner's own
    QTest::addColumn<bool>("typed");
    QTest::newRow("open to all, the window holding changes") << 0777 << false << true;
    QTest::newRow("sticky, the window holding changes") << 01777 << false << true;
    QTest::newRow("open to a group, nothing typed") << 0770 << false << false;
    QTest::newRow("the folder's owner's link is followed, its copy as private as its target")
        << 0777 << true << true;
}

void TestSharedFolder::linkPlantedByAnotherUser()
{
    QFETCH(int, folderMode);
    QFETCH(bool, folderOfNobody);
    QFETCH(bool, typed);
    // Root is needed to give files away with chown and to act as the user nobody.
    if (::geteuid() != 0)
        QSKIP("Another user's link needs root to become that user.");
    Harness h{quickWatch};
    const QByteArray folder = QFile::encodeName(h.dir.path());
    QCOMPARE(::chmod(folder.constData(), mode_t(folderMode)), 0);
    // A group of nobody's own, for the folder open to a group.
    QCOMPARE(::chown(folder.constData(), folderOfNobody ? 65534 : 0, 65534), 0);
    QTemporaryDir privateDir;
    const QString secret = privateDir.filePath(u"secret"_s);
    {
        QFile file(secret);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#  secret\r\n");
    }
    // Readable by root alone. The window runs as root here and could read it, while the user who
    // plants the link could not: following the link would hand over what that user may not see.
    QCOMPARE(::chmod(QFile::encodeName(secret).constData(), 0600), 0);
    h.writeFile(shop, "#  milk\r\n");
    const QByteArray shopPath = QFile::encodeName(h.path(shop));
    // The list belongs to nobody, since in a sticky folder only the owner of a file, the owner of
    // the folder or root may remove it. Without this the sticky row could not plant its link.
    QCOMPARE(::chown(shopPath.constData(), 65534, 65534), 0);

    Form1 &form = h.show();
    h.clickEntry(u"Shop"_s);
    if (typed)
        typeItem(form, u"bread"_s);
    // Removed and linked with nobody's rights, so the link is owned by that user. Made by root, it
    // would be the window's own and no test of the rule.
    QVERIFY(asNobody([&] {
        return ::unlink(shopPath.constData()) == 0
               && ::symlink(QFile::encodeName(secret).constData(), shopPath.constData()) == 0;
    }));
    // Hidden files are included, so that a copy under a dotted name would be found as well.
    const auto keptApart = [&] {
        return QDir(h.dir.path()).entryList({u"*(outside*"_s}, QDir::Files | QDir::Hidden);
    };
    // The owner's own link is followed, and what it leads to kept apart; any other's, nothing.
    if (folderOfNobody)
        QTRY_COMPARE_WITH_TIMEOUT(keptApart().size(), 1, settledMs);
    else
        QTest::qWait(quietMs);
    exitWindow(form);
    QCOMPARE(h.dialogs.pending(), 0);

    // In every row the link's target must be as before, both its text and its mode: the window may
    // replace the link but must not write through it.
    QFile file(secret);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("#  secret\r\n"));
    QCOMPARE(modeOf(secret), 0600u);
    const QStringList kept = keptApart();
    if (folderOfNobody) {
        QCOMPARE(kept.size(), 1);
        // The copy lies in a folder open to others, so it must be no more readable than the file
        // it was taken from.
        QCOMPARE(modeOf(h.path(kept.first())), 0600u);
    } else {
        // Nothing of a file the window was not allowed to follow to is copied anywhere.
        QVERIFY(kept.isEmpty());
    }
    // A window holding changes puts a real file where the link was. With nothing typed there is
    // nothing to write, and the link is left alone.
    QCOMPARE(QFileInfo(h.path(shop)).isSymLink(), !typed);
    if (typed)
        QCOMPARE(h.readFile(shop), QByteArray("#  milk\r\n#  bread\r\n"));

    // Only the row with nothing typed still has its link; in the others a file of the window's own
    // has taken its place.
    if (!typed) {
        // Shown again, the link says whose it is, and nothing is read through it.
        Form1 &again = h.show();
        h.clickEntry(u"Shop"_s);
        QCOMPARE(again.listText(), QString());
        QVERIFY(!editingEnabled(again));
        QCOMPARE(named<QPlainTextEdit>(again, "Text1")->placeholderText(),
                 u"This list is a link another user made in a shared folder: it is not followed, "
                 "and the list cannot be changed."_s);
        exitWindow(again);
        QVERIFY(QFileInfo(h.path(shop)).isSymLink());
    }
}

QTEST_MAIN(TestSharedFolder)
#include "tst_sharedfolder.moc"
