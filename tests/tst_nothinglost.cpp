// Nothing typed is lost: Delete moves a list to the trash, and the text not yet written is
// kept in a recovery copy that the next start offers back, also after a kill.

#include "support/harness.h"
#include "support/nobody.h"

#include "app/statedirectory.h"
#include "lists/listname.h"
#include "lists/recoverystore.h"
#include "main_window/shownlist/recoverykeeper.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>

using Answer = platform::Dialogs::Answer;
using Style = platform::Dialogs::Style;

namespace {

// The list as it stands on disk, where a line break closes the last item too. Tests append further
// items to it as "#  c\r\n" to spell the file they expect.
const QByteArray twoItems("#  a\r\n#  b\r\n");
// The same two items as the window's list text gives them, with no break after the last one. Going
// from text to file therefore adds "\r\n", and going from file to text chops two characters.
const QString twoItemsText = QStringLiteral("#  a\r\n#  b");
// This is an upper limit for polling, not a pause: the QTRY macros go on as soon as their
// condition holds, so a generous value costs time only when a test fails.
constexpr int copyWait = 10000; // the copy is due a second after the change

// A new store is built on the recovery folder at each call, so the result does not lean on a store
// held by a window. That lets tests poll it, and lets them see the copies a child process leaves
// behind.
QList<lists::RecoveryCopy> copies()
{
    return lists::RecoveryStore(platform::recoveryDirectory()).pending();
}

// Goes through key events, as a user would, so the window's own handling adds the item. The item
// lands at the end of the open list as a line of its own: typing "c" after twoItems gives "#  a",
// "#  b", "#  c".
void addItem(Form1 &form, const QString &item)
{
    auto *box = named<QPlainTextEdit>(form, "Text1");
    QTest::keyClicks(box, item);
    QTest::keyClick(box, Qt::Key_Return);
}

// The question comes up while the key is being handled, so the answers must be queued with
// answerMessage before this is called.
void pressDelete(Form1 &form)
{
    QTest::keyClick(named<QListWidget>(form, "List1"), Qt::Key_Delete);
}

// The lists "NAME (recovered …)" in the folder.
QStringList recoveredLists(const QString &folder, const QString &name)
{
    return QDir(folder).entryList({name + QStringLiteral(" (recovered *).mv3")}, QDir::Files);
}

// Looks for a phrase in either language, because the restart tests also run with the Portuguese
// setting.
bool isRecoveryQuestion(const Asked &asked)
{
    return asked.text.contains(QStringLiteral("recovery copy"))
           || asked.text.contains(QStringLiteral("cópia de recuperação"));
}

/** Starts the window child (tests/support/windowchild) on the harness's folder and home. */
void startWindowChild(QProcess &child, const Harness &h, const QStringList &arguments)
{
    // The environment must be set before start(), since a running process keeps the one it was
    // given. It points the child at the harness's home, so copies() in this process finds what the
    // child saved.
    child.setProcessEnvironment(h.childEnvironment());
    // Only the error output is passed through to the test's own. Standard output stays readable
    // here, where tests look for the word "added".
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(WINDOWCHILD_BINARY), arguments);
    QVERIFY(child.waitForStarted(10000));
}

} // namespace

// Each test makes its own Harness, so no list, setting or copy carries over to the next. The usual
// course is to store settings and files, show the window, queue the answers, act, and then compare
// the dialogs asked with what is on disk. A crash is played in two ways: discard() drops the
// window inside this process, and the child tests kill a real one with a signal. A slot ending in
// _data only supplies the rows for the test of the same name.
class TestNothingLost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void largeListHidingDoneTakesItsCopy();

    void deleteAsks_data();
    void deleteAsks();
    void deleteKeepsInBackup();
    void deleteMissingFile();

    void copyFollowsChanges();
    void copyGoesWhenWritten_data();
    void copyGoesWhenWritten();
    void restartOffersCopy_data();
    void restartOffersCopy();
    void unsoundCopiesIgnored_data();
    void unsoundCopiesIgnored();
    void unwritableFolderToldOnce();
    void failedWriteKeptAtQuit();

    void quitSaysWhatHappens_data();
    void quitSaysWhatHappens();

    void childKilled_data();
    void childKilled();
    void copyWhileChangesStream();
    void killedThenChangedOutside_data();
    void killedThenChangedOutside();
    void recoveredAsOpenAsItsList_data();
    void recoveredAsOpenAsItsList();
    void termWhileWriteFails();
};

// Qt Test runs this slot before all the others, so the names are set before the first Harness or
// recovery path is used.
void TestNothingLost::initTestCase()
{
    // The names the child gives itself, so both find the same recovery folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Harvolt"));
    QCoreApplication::setApplicationName(QStringLiteral("Molvane"));
}

void TestNothingLost::deleteAsks_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("question");
    // True only where the answer is Yes. No and Cancel must both leave the list where it was.
    QTest::addColumn<bool>("trashed");

    const QString english = QStringLiteral("Move the selected list to the trash?\n"
                                           "It can be restored from there.");
    const QString portuguese = QString::fromUtf8("Mover a lista selecionada para a lixeira?\n"
                                                 "Ela pode ser restaurada de lá.");
    QTest::newRow("yes") << 1 << Answer::Yes << english << true;
    QTest::newRow("no") << 1 << Answer::No << english << false;
    QTest::newRow("cancel") << 1 << Answer::Cancel << english << false;
    QTest::newRow("sim") << 2 << Answer::Yes << portuguese << true;
}

void TestNothingLost::deleteAsks()
{
    QFETCH(int, language);
    QFETCH(Answer, answer);
    QFETCH(QString, question);
    QFETCH(bool, trashed);
    Harness h;
    const QString dataHome = h.dataDir.path();
    // Stored before the window is shown, so that it starts in this language: 1 gives the English
    // texts and 2 the Portuguese ones.
    h.storeSetting(QStringLiteral("Idioma"), QString::number(language));
    h.writeFile(QStringLiteral("work.mv3"), twoItems);
    Form1 &form = h.show();
    h.clickEntry(QStringLiteral("work"));
    // The item has not reached the file when Delete is pressed. Finding it in the trashed file
    // below proves that the pending text is written before the list is moved.
    addItem(form, QStringLiteral("unwritten"));

    h.dialogs.answerMessage(answer);
    pressDelete(form);
    const Asked &asked = h.dialogs.asked.last();
    QCOMPARE(asked.text, question);
    QCOMPARE(asked.style, Style::Question);
    // With No as the default, a stray Return does not delete the list.
    QCOMPARE(asked.defaultButton, std::optional<Answer>(Answer::No));
    QCOMPARE(h.dialogs.asked.size(), 1); // the trash takes it without a word more

    QCOMPARE(h.exists(QStringLiteral("work.mv3")), !trashed);
    const QString inTrash = dataHome + QStringLiteral("/Trash/files/work.mv3");
    QCOMPARE(QFile::exists(inTrash), trashed);
    if (!trashed) {
        // After a refusal the list is still the open one, not merely still on disk.
        QCOMPARE(form.arquivo(), QStringLiteral("work.mv3"));
        return;
    }
    // As the window showed it.
    QFile file(inTrash);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), twoItems + "#  unwritten\r\n");
    QFile info(dataHome + QStringLiteral("/Trash/info/work.mv3.trashinfo"));
    QVERIFY(info.open(QIODevice::ReadOnly));
    const QByteArray said = info.readAll();
    QVERIFY(said.startsWith("[Trash Info]\n"));
    // The info file records where the list came from, which restoring depends on. The folder is
    // compared in canonical form because a temporary directory may be reached through a symbolic
    // link.
    QVERIFY(
        said.contains(QByteArray("Path=") + QFile::encodeName(QDir(h.dir.path()).canonicalPath())));
    // Once its list is gone the window has no file open, so a later write cannot bring the deleted
    // list back under its old name.
    QVERIFY(form.arquivo().isEmpty());
    QVERIFY(!h.entries().contains(QStringLiteral("work")));
    QVERIFY(copies().isEmpty());
}

// When the trash cannot take the list, it must end up in the deleted lists' folder instead, and
// the user must be told where that is.
void TestNothingLost::deleteKeepsInBackup()
{
    Harness h;
    // A trash folder that cannot be made: a file stands where it would be.
    QFile blocker(h.dataDir.filePath(QStringLiteral("Trash")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    h.writeFile(QStringLiteral("work.mv3"), twoItems);
    Form1 &form = h.show();
    h.clickEntry(QStringLiteral("work"));

    // Answers are used in the order they are queued: Yes is for the question, Ok for the notice
    // that follows when the trash fails.
    h.dialogs.answerMessage(Answer::Yes);
    h.dialogs.answerMessage(Answer::Ok);
    pressDelete(form);
    QCOMPARE(h.dialogs.asked.size(), 2);
    const QString kept = platform::deletedListsDirectory() + QStringLiteral("/work.mv3");
    const Asked &told = h.dialogs.asked.last();
    QCOMPARE(told.style, Style::Exclamation);
    // The notice has to name the full path of the kept file, as the user has no other pointer to
    // it.
    QVERIFY2(told.text.contains(kept), qPrintable(told.text));
    QVERIFY2(told.text.contains(QStringLiteral("trash")), qPrintable(told.text));
    QVERIFY(!h.exists(QStringLiteral("work.mv3")));
    QFile file(kept);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), twoItems);
}

void TestNothingLost::deleteMissingFile()
{
    // The default list before its first write has no file: Delete just leaves it.
    Harness h;
    Form1 &form = h.show();
    h.dialogs.answerMessage(Answer::Yes);
    pressDelete(form);
    // Only the question was asked. A missing file is not reported as a failure, and no answer is
    // queued for such a message.
    QCOMPARE(h.dialogs.asked.size(), 1);
    QVERIFY(form.arquivo().isEmpty());
}

// Follows one copy through its life: absent right after the typing, made after the pause, replaced
// when the text changes again, and removed once the text matches the file.
void TestNothingLost::copyFollowsChanges()
{
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), twoItems);
    Form1 &form = h.show();
    addItem(form, QStringLiteral("c"));
    QVERIFY(copies().isEmpty()); // not at once: after a pause in the typing
    QTRY_COMPARE_WITH_TIMEOUT(copies().size(), 1, copyWait);
    // The copy carries the absolute path of its list, which is how a later start can tell which
    // list it belongs to.
    QCOMPARE(copies().first().listPath,
             QFileInfo(h.path(QStringLiteral("Molvane3.mv3"))).absoluteFilePath());
    QCOMPARE(copies().first().text, twoItemsText + QStringLiteral("\r\n#  c"));

    addItem(form, QStringLiteral("d"));
    // While polling, value(0) yields an empty copy if none is there at that moment, where first()
    // would need a list that is not empty.
    QTRY_COMPARE_WITH_TIMEOUT(copies().value(0).text,
                              twoItemsText + QStringLiteral("\r\n#  c\r\n#  d"), copyWait);
    // Undone back to what the file holds: no copy is needed.
    auto *list = named<QPlainTextEdit>(form, "Text3");
    // Each added item is one undo step, so the first key press takes back "d" and the second "c".
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.listText(), twoItemsText);
    QTRY_VERIFY_WITH_TIMEOUT(copies().isEmpty(), copyWait);
    // The file kept its first content all along: neither making the copies nor undoing wrote to
    // the list.
    QCOMPARE(h.readFile(QStringLiteral("Molvane3.mv3")), twoItems);
}

void TestNothingLost::copyGoesWhenWritten_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("switch") << "switch";
    QTest::newRow("close") << "close";
}

// Switching lists and closing the window both write the open list. Either way the copy has served
// its purpose and must go.
void TestNothingLost::copyGoesWhenWritten()
{
    QFETCH(QString, how);
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), twoItems);
    h.writeFile(QStringLiteral("other.mv3"), "#  o\r\n");
    Form1 &form = h.show();
    addItem(form, QStringLiteral("c"));
    // Waits for a copy to exist first; without that, finding none after the write would prove
    // nothing.
    QTRY_COMPARE_WITH_TIMEOUT(copies().size(), 1, copyWait);
    if (how == u"switch")
        h.clickEntry(QStringLiteral("other"));
    else
        QVERIFY(form.close());
    // Checked without polling: the copy has to be gone by the time the switch or the close
    // returns.
    QVERIFY(copies().isEmpty());
    QCOMPARE(h.readFile(QStringLiteral("Molvane3.mv3")), twoItems + "#  c\r\n");

    // And the next start asks nothing.
    h.open();
    QCOMPARE(h.dialogs.asked.size(), 0);
}

void TestNothingLost::restartOffersCopy_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("language");

    QTest::newRow("default list, restored") << "Molvane3.mv3" << Answer::Yes << 1;
    QTest::newRow("another list, restored") << "other.mv3" << Answer::Yes << 1;
    QTest::newRow("declined") << "other.mv3" << Answer::No << 1;
    QTest::newRow("in Portuguese") << "Molvane3.mv3" << Answer::Yes << 2;
}

// Types an item, drops the window once the copy exists, and opens a second window on the same
// folder. Yes must bring the text and its list back without touching the file; No must drop the
// copy.
void TestNothingLost::restartOffersCopy()
{
    QFETCH(QString, list);
    QFETCH(Answer, answer);
    QFETCH(int, language);
    Harness h;
    h.storeSetting(QStringLiteral("Idioma"), QString::number(language));
    h.writeFile(QStringLiteral("Molvane3.mv3"), twoItems);
    h.writeFile(QStringLiteral("other.mv3"), "#  o\r\n");
    Form1 &first = h.show();
    if (list != lists::defaultFileName())
        h.clickEntry(QStringLiteral("other"));
    addItem(first, QStringLiteral("typed"));
    // Taken while the first window still exists, to be compared with what the second one shows.
    const QString typed = first.listText();
    QTRY_COMPARE_WITH_TIMEOUT(copies().size(), 1, copyWait);
    const QByteArray onDisk = h.readFile(list);
    h.discard(); // as a crash: nothing written

    // Queued before open(), because the question is asked while the window is being opened.
    h.dialogs.answerMessage(answer);
    Form1 &form = h.open();
    QCOMPARE(h.dialogs.asked.size(), 1);
    const Asked &asked = h.dialogs.asked.first();
    QVERIFY2(isRecoveryQuestion(asked), qPrintable(asked.text));
    QVERIFY2(asked.text.contains(list), qPrintable(asked.text));
    QCOMPARE(asked.style, Style::YesNoExclamation);
    QCOMPARE(asked.defaultButton, std::optional<Answer>(Answer::Yes));
    QCOMPARE(h.readFile(list), onDisk); // restoring writes nothing yet

    if (answer != Answer::Yes) {
        // Declining opens the default list even when the copy belonged to another one, and the
        // copy is removed so that it is not offered again.
        QCOMPARE(form.arquivo(), lists::defaultFileName());
        QVERIFY(copies().isEmpty());
        return;
    }
    QCOMPARE(form.arquivo(), list);
    // The default list appears under an entry of its own instead of its file name, so the expected
    // entry depends on which list was restored.
    QCOMPARE(h.selectedEntry(), lists::nameOfFile(list) == QStringLiteral("Molvane3")
                                    ? lists::defaultEntry()
                                    : lists::nameOfFile(list));
    QCOMPARE(form.listText(), typed);
    // The count kept in uSo must match the restored text. With the default list the text is "#
    // a", "#  b", "#  typed": two breaks plus one make 3.
    QCOMPARE(form.uSo, int(typed.count(QStringLiteral("\r\n")) + 1));
    form.show();
    form.activateWindow();
    // The undo and redo keys below are sent to the text box, so the window is made active first.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The restore is a step of its own: undone, the file's text is back.
    QTest::keyClick(named<QPlainTextEdit>(form, "Text3"), Qt::Key_Z, Qt::ControlModifier);
    // onDisk ends in "\r\n", which the window's text leaves out, hence the two characters taken
    // off.
    QCOMPARE(form.listText(), QString::fromUtf8(onDisk).chopped(2));
    QTest::keyClick(named<QPlainTextEdit>(form, "Text3"), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(form.listText(), typed);
    // It reaches the file at the next write, and the copy goes.
    QVERIFY(form.close());
    QCOMPARE(h.readFile(list), typed.toUtf8() + "\r\n");
    QVERIFY(copies().isEmpty());
}

void TestNothingLost::largeListHidingDoneTakesItsCopy()
{
    // A list read in parts takes the copy once it is shown: with its done items hidden, only
    // once they are, or the copy would find the list still busy.
    Harness h;
    h.storeSetting(QStringLiteral("HideDone"), QStringLiteral("1"));
    QStringList lines;
    for (int i = 0; i < 30000; ++i)
        lines.append((i % 3 ? QStringLiteral("#  item %1 of a long list")
                            : QStringLiteral("#  [x] item %1 done"))
                         .arg(i));
    // Joined without a closing break, so the same string serves both as the file and as the text
    // expected in the window.
    const QString file = lines.join(QStringLiteral("\r\n"));
    h.writeFile(QStringLiteral("Molvane3.mv3"), file.toUtf8());
    Form1 &first = h.show();
    QTRY_COMPARE_WITH_TIMEOUT(first.listText(), file, 20000);
    auto *listBox = named<QPlainTextEdit>(first, "Text3");
    // Once the done items are hidden, and the commands no longer wait.
    QTRY_VERIFY_WITH_TIMEOUT(!listBox->document()->findBlockByNumber(0).isVisible(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(named<QPushButton>(first, "Command2")->isEnabled(), 20000);
    select(first, {1, 4}, {1, 4});
    QTest::keyClick(listBox, Qt::Key_D, Qt::ControlModifier);
    // The text after the change is the expected value. It differs from the file, which is what
    // makes a copy come about.
    const QString ticked = first.listText();
    QTRY_COMPARE_WITH_TIMEOUT(copies().size(), 1, copyWait);
    h.discard();

    h.dialogs.answerMessage(Answer::Yes);
    Form1 &form = h.open(Form1::FirstLoad::AfterShown);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Polled, because a list of this size arrives in parts after the window is up. The match holds
    // only once the whole copy has replaced the file's text.
    QTRY_COMPARE_WITH_TIMEOUT(form.listText(), ticked, 20000);
}

void TestNothingLost::unsoundCopiesIgnored_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("damaged") << "damaged";
    QTest::newRow("empty") << "empty";
    QTest::newRow("same as the file") << "same";
    QTest::newRow("another folder's list") << "elsewhere";
}

// Puts a copy in the store by hand, in a state that must not be offered, and expects the start to
// ask nothing and show the file as it is.
void TestNothingLost::unsoundCopiesIgnored()
{
    QFETCH(QString, kind);
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), twoItems);
    lists::RecoveryStore store(platform::recoveryDirectory());
    const QString listPath = QFileInfo(h.path(QStringLiteral("Molvane3.mv3"))).absoluteFilePath();
    QTemporaryDir elsewhere;
    if (kind == u"same") {
        // The copy is intact but holds just what the file holds, so restoring it would change
        // nothing.
        QVERIFY(store.save(listPath, twoItemsText).ok);
    } else if (kind == u"elsewhere") {
        // The file name is the same and only the folder differs, so a match by name alone would
        // wrongly offer this copy for the list here.
        QVERIFY(
            store.save(elsewhere.filePath(QStringLiteral("Molvane3.mv3")), QStringLiteral("#  x"))
                .ok);
    } else {
        // Saves a good copy first, with an item the file lacks. What is done to its bytes
        // afterwards is then the one thing that can keep it from being offered.
        QVERIFY(store.save(listPath, QStringLiteral("#  a\r\n#  b\r\n#  c")).ok);
        const QStringList files = QDir(store.folder()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QFile copy(QDir(store.folder()).filePath(files.first()));
        QVERIFY(copy.open(QIODevice::ReadWrite));
        QByteArray bytes = copy.readAll();
        if (kind == u"damaged")
            bytes[bytes.size() - 3] = bytes.at(bytes.size() - 3) ^ 0x20;
        else
            bytes.clear();
        // Cut to nothing before writing, so the changed bytes replace the old ones instead of
        // following them. In the "empty" case a file of zero bytes is left. The block's end closes
        // the file, which flushes it before the window opens.
        QVERIFY(copy.resize(0));
        copy.write(bytes);
    }
    Form1 &form = h.open();
    QCOMPARE(h.dialogs.asked.size(), 0);
    QCOMPARE(form.listText(), twoItemsText);
    QCOMPARE(form.arquivo(), lists::defaultFileName());
}

void TestNothingLost::unwritableFolderToldOnce()
{
    Harness h;
    // A file where the recovery folder would be.
    QVERIFY(QDir().mkpath(platform::stateDirectory()));
    QFile blocker(platform::recoveryDirectory());
    // A plain file in the folder's place stops the folder from being made even when the tests run
    // as root, which a folder without write permission would not.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    h.writeFile(QStringLiteral("Molvane3.mv3"), twoItems);
    Form1 &form = h.show();

    h.dialogs.answerMessage(Answer::Ok);
    addItem(form, QStringLiteral("c"));
    QTRY_COMPARE_WITH_TIMEOUT(h.dialogs.asked.size(), 1, copyWait);
    const Asked &told = h.dialogs.asked.first();
    QCOMPARE(told.style, Style::Exclamation);
    QVERIFY2(told.text.contains(platform::recoveryDirectory()), qPrintable(told.text));
    // Once: the next copy that fails says nothing, and the window works as before.
    addItem(form, QStringLiteral("d"));
    // That nothing happens cannot be polled for, so this waits until the second copy is overdue by
    // a full second before counting the dialogs again.
    QTest::qWait(RecoveryKeeper::delayMilliseconds + 1000);
    QCOMPARE(h.dialogs.asked.size(), 1);
    QVERIFY(form.close());
    // Failing copies do not get in the way of the list itself: closing writes both items.
    QCOMPARE(h.readFile(QStringLiteral("Molvane3.mv3")), twoItems + "#  c\r\n#  d\r\n");
}

void TestNothingLost::failedWriteKeptAtQuit()
{
    // The list cannot be written: quitting anyway leaves its text in a copy at once.
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), twoItems);
    Form1 &form = h.show();
    addItem(form, QStringLiteral("c"));
    const QString typed = form.listText();
    QVERIFY(QFile::remove(h.path(QStringLiteral("Molvane3.mv3"))));
    // With a folder standing under the list's name, the file cannot be opened for writing, whoever
    // runs the test.
    QVERIFY(QDir().mkdir(h.path(QStringLiteral("Molvane3.mv3"))));
    // Yes answers the question whether to quit although the list could not be written.
    h.dialogs.answerMessage(Answer::Yes);
    QVERIFY(form.close());
    // Not polled: the copy must exist when close() returns, since after quitting no timer is left
    // to make it.
    QCOMPARE(copies().size(), 1);
    QCOMPARE(copies().first().text, typed);
}

void TestNothingLost::quitSaysWhatHappens_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("copyPossible");
    // A part of the question that must appear. It has to agree with copyPossible, so that the
    // window promises the changes back only when a copy really holds them.
    QTest::addColumn<QString>("said");

    QTest::newRow("a copy keeps the changes")
        << 1 << true
        << QStringLiteral("A recovery copy keeps the changes, and Molvane offers them "
                          "back the next time it starts.");
    QTest::newRow("a copy keeps them, in Portuguese")
        << 2 << true << QStringLiteral("Uma cópia de recuperação guarda as alterações");
    QTest::newRow("no copy can be written")
        << 1 << false << QStringLiteral("The changes to this list will be lost.");
}

// The list cannot be written: the question at quitting says what becomes of the changes.
void TestNothingLost::quitSaysWhatHappens()
{
    QFETCH(int, language);
    QFETCH(bool, copyPossible);
    QFETCH(QString, said);
    Harness h;
    h.storeSetting(QStringLiteral("Idioma"), QString::number(language));
    if (!copyPossible) {
        QVERIFY(QDir().mkpath(platform::stateDirectory()));
        QFile blocker(platform::recoveryDirectory());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    h.writeFile(QStringLiteral("Molvane3.mv3"), twoItems);
    Form1 &form = h.show();
    addItem(form, QStringLiteral("c"));
    QVERIFY(QFile::remove(h.path(QStringLiteral("Molvane3.mv3"))));
    QVERIFY(QDir().mkdir(h.path(QStringLiteral("Molvane3.mv3"))));
    // The order of the two answers matters. The failed copy is reported before the question is
    // asked, so its Ok has to be first in the queue.
    if (!copyPossible)
        h.dialogs.answerMessage(Answer::Ok); // the copy's failure, said first
    h.dialogs.answerMessage(Answer::No);
    // No keeps the window open, so close() returns false, and the question can be read with the
    // unwritten text still in place.
    QVERIFY(!form.close());
    const Asked &asked = h.dialogs.asked.last();
    QCOMPARE(asked.style, Style::YesNoError);
    QVERIFY2(asked.text.contains(said), qPrintable(asked.text));
    QCOMPARE(copies().size(), copyPossible ? 1 : 0);
    if (copyPossible) {
        // And what it said holds: the next start offers the changes back.
        const QString typed = form.listText();
        h.discard();
        // The folder must go before the list can be written under the same name again.
        QVERIFY(QDir().rmdir(h.path(QStringLiteral("Molvane3.mv3"))));
        h.writeFile(QStringLiteral("Molvane3.mv3"), twoItems); // the list as it was
        h.dialogs.answerMessage(Answer::Yes);
        Form1 &next = h.open();
        // The dialogs are counted over the harness's whole life, across windows: the question at
        // closing and the offer at this start make two.
        QCOMPARE(h.dialogs.asked.size(), 2);
        QVERIFY(isRecoveryQuestion(h.dialogs.asked.last()));
        QCOMPARE(next.listText(), typed);
    }
}

void TestNothingLost::childKilled_data()
{
    QTest::addColumn<bool>("killed");
    QTest::newRow("killed") << true;
    QTest::newRow("clean exit") << false;
}

// The child adds one item and is then either killed or left to quit by itself. The kill leaves the
// file as it was and a copy to offer; the clean exit writes the file and leaves nothing to ask.
void TestNothingLost::childKilled()
{
    QFETCH(bool, killed);
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), twoItems);
    QProcess child;
    startWindowChild(child, h,
                     {h.dir.path(), QStringLiteral("from the child"),
                      killed ? QStringLiteral("wait") : QStringLiteral("exit")});
    if (killed) {
        // The kill must wait for the copy. Sent earlier, it could end the child before there was
        // anything to recover.
        QTRY_COMPARE_WITH_TIMEOUT(copies().size(), 1, copyWait);
        QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    } else {
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
    QVERIFY(child.readAllStandardOutput().contains("added"));
    const QString typed = twoItemsText + QStringLiteral("\r\n#  from the child");
    QCOMPARE(h.readFile(QStringLiteral("Molvane3.mv3")),
             killed ? twoItems : typed.toUtf8() + "\r\n");

    if (killed)
        h.dialogs.answerMessage(Answer::Yes);
    Form1 &form = h.open();
    QCOMPARE(h.dialogs.asked.size(), killed ? 1 : 0);
    // Both rows end with the same text in the window, one by way of the copy and the other by way
    // of the file.
    QCOMPARE(form.listText(), typed);
}

// Items added five a second never hold the copy off: it comes within a second of the first.
void TestNothingLost::copyWhileChangesStream()
{
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), twoItems);
    QProcess child;
    startWindowChild(child, h, {h.dir.path(), QStringLiteral("item"), QStringLiteral("stream")});
    QTRY_COMPARE_WITH_TIMEOUT(copies().size(), 1, copyWait);
    // The child has to be running when the copy is found. Otherwise the copy might have come from
    // a pause after the last item, which is not what is tested.
    QCOMPARE(child.state(), QProcess::Running); // still adding
    QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
    QVERIFY(child.waitForFinished(10000));
    // Read after the child has ended, because the copy could change between two reads while items
    // were still coming in.
    const QString kept = copies().value(0).text;
    // How many items the copy holds depends on timing, so only its beginning is fixed: the two old
    // items and at least one new one.
    QVERIFY2(kept.startsWith(twoItemsText + QStringLiteral("\r\n#  item")), qPrintable(kept));
    QCOMPARE(h.readFile(QStringLiteral("Molvane3.mv3")), twoItems);

    h.dialogs.answerMessage(Answer::Yes);
    Form1 &form = h.open();
    QCOMPARE(h.dialogs.asked.size(), 1);
    QCOMPARE(form.listText(), kept);
}

void TestNothingLost::killedThenChangedOutside_data()
{
    QTest::addColumn<QString>("since"); // what another program does to the list after the kill
    QTest::addColumn<int>("language");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("said");

    QTest::newRow("changed by another program")
        << "changed" << 1 << Answer::Yes << QStringLiteral("another program may have changed it");
    QTest::newRow("changed, in Portuguese")
        << "changed" << 2 << Answer::Yes << QStringLiteral("outro programa pode tê-lo alterado");
    QTest::newRow("changed, declined") << "changed" << 1 << Answer::No << QString();
    QTest::newRow("deleted") << "deleted" << 1 << Answer::Yes
                             << QStringLiteral("was deleted while Molvane was closed");
}

// Killed with an unwritten item; then another program writes or deletes the list. The next
// start never puts the copy over that: it offers it as a list of its own.
void TestNothingLost::killedThenChangedOutside()
{
    QFETCH(QString, since);
    QFETCH(int, language);
    QFETCH(Answer, answer);
    QFETCH(QString, said);
    Harness h;
    h.storeSetting(QStringLiteral("Idioma"), QString::number(language));
    h.writeFile(QStringLiteral("Molvane3.mv3"), twoItems);
    QProcess child;
    startWindowChild(child, h,
                     {h.dir.path(), QStringLiteral("from the child"), QStringLiteral("wait")});
    QTRY_COMPARE_WITH_TIMEOUT(copies().size(), 1, copyWait);
    QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
    QVERIFY(child.waitForFinished(10000));

    // Keeps both old items and adds one, so the file now has a line the copy lacks, and the copy
    // has a line the file lacks. Putting either over the other would lose an item.
    const QByteArray theirs = "#  a\r\n#  b\r\n#  from the phone\r\n";
    if (since == u"changed")
        h.writeFile(QStringLiteral("Molvane3.mv3"), theirs);
    else
        QVERIFY(QFile::remove(h.path(QStringLiteral("Molvane3.mv3"))));

    h.dialogs.answerMessage(answer);
    Form1 &form = h.open();
    QCOMPARE(h.dialogs.asked.size(), 1);
    const Asked &asked = h.dialogs.asked.first();
    QCOMPARE(asked.style, Style::YesNoExclamation);
    QCOMPARE(asked.defaultButton, std::optional<Answer>(Answer::Yes));
    QVERIFY2(asked.text.contains(said), qPrintable(asked.text));
    // The newer file stays as the other program left it, and is what the window shows.
    QCOMPARE(form.arquivo(), lists::defaultFileName());
    if (since == u"changed") {
        QCOMPARE(h.readFile(QStringLiteral("Molvane3.mv3")), theirs);
        QCOMPARE(form.listText(), QString::fromUtf8(theirs).chopped(2));
    } else {
        // Opening the window does not create the deleted list again.
        QVERIFY(!h.exists(QStringLiteral("Molvane3.mv3")));
    }
    // The copy goes whichever answer was given: after Yes its text is in a list of its own, after
    // No it is dropped.
    QVERIFY(copies().isEmpty());
    const QStringList kept = recoveredLists(h.dir.path(), QStringLiteral("Molvane3"));
    if (answer != Answer::Yes) {
        QCOMPARE(kept, QStringList());
        return;
    }
    QCOMPARE(kept.size(), 1);
    // The name given in the question must be the name of the file actually made, or the user would
    // look for the wrong list.
    QVERIFY2(asked.text.contains(lists::nameOfFile(kept.first())), qPrintable(asked.text));
    // The recovered list holds the child's whole text, without the other program's line: the two
    // versions are kept side by side, not merged.
    QCOMPARE(h.readFile(kept.first()), twoItems + "#  from the child\r\n");
    QVERIFY(h.entries().contains(lists::nameOfFile(kept.first())));
    // The recovered list is only added to the entries. The default list stays selected.
    QCOMPARE(h.selectedEntry(), lists::defaultEntry());
    // Nothing more to offer at the next start.
    h.discard();
    h.open();
    // Still the one question from before: the second start added none.
    QCOMPARE(h.dialogs.asked.size(), 1);
}

void TestNothingLost::recoveredAsOpenAsItsList_data()
{
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("nobodysList");

    QTest::newRow("private") << 0600u << false;
    QTest::newRow("the group's") << 0640u << false;
    QTest::newRow("everyone's") << 0644u << false;
    // Giving a file to another user takes root, so the row exists only when the tests run as root.
    if (::geteuid() == 0)
        QTest::newRow("another user's, private") << 0600u << true;
}

// In a folder everyone can write, the text a kill left unwritten is kept beside its list, and
// no one the list keeps out reads it there.
void TestNothingLost::recoveredAsOpenAsItsList()
{
    QFETCH(uint, mode);
    QFETCH(bool, nobodysList);
    Harness h;
    // 01777 lets everyone create files here, while the sticky bit keeps users from removing each
    // other's. The folder thus shields nothing, and the recovered file's own mode decides who can
    // read it.
    QCOMPARE(::chmod(QFile::encodeName(h.dir.path()).constData(), 01777), 0);
    const QString list = QStringLiteral("Molvane3.mv3");
    h.writeFile(list, twoItems);
    const QByteArray listPath = QFile::encodeName(h.path(list));
    QCOMPARE(::chmod(listPath.constData(), mode), 0);
    if (nobodysList)
        QCOMPARE(::chown(listPath.constData(), 65534, 65534), 0);
    QProcess child;
    startWindowChild(child, h, {h.dir.path(), QStringLiteral("private"), QStringLiteral("wait")});
    QTRY_COMPARE_WITH_TIMEOUT(copies().size(), 1, copyWait);
    QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
    QVERIFY(child.waitForFinished(10000));
    // Changing the list after the kill makes the next start keep the copy as a separate file,
    // whose mode and owner are then compared with the list's.
    h.writeFile(list, "#  a\r\n#  b\r\n#  from the phone\r\n");

    h.dialogs.answerMessage(Answer::Yes);
    h.open();
    const QStringList kept = recoveredLists(h.dir.path(), QStringLiteral("Molvane3"));
    QCOMPARE(kept.size(), 1);
    QCOMPARE(h.readFile(kept.first()), twoItems + "#  private\r\n");
    struct stat copy = {};
    QCOMPARE(::stat(QFile::encodeName(h.path(kept.first())).constData(), &copy), 0);
    // The mask drops the file type bits that stat puts in the same field: 0100640 becomes 0640.
    QCOMPARE(uint(copy.st_mode & 07777), mode);
    if (nobodysList)
        QCOMPARE(uint(copy.st_uid), 65534u);
    // The checks up to here work for any user. The one below has to act as another user, which
    // takes root.
    if (::geteuid() != 0)
        return;
    const QByteArray copyPath = QFile::encodeName(h.path(kept.first()));
    // Tries a real open as the other user instead of trusting the mode bits, and reports true only
    // if the file could be opened and closed.
    const bool othersRead = asNobody([&] {
        const int fd = ::open(copyPath.constData(), O_RDONLY | O_CLOEXEC);
        return fd >= 0 && ::close(fd) == 0;
    });
    // With 0600 and 0640 the bit 0004 is clear, so the open must fail; with 0644 it is set and
    // must succeed. A list owned by that user is readable to them even at 0600.
    QCOMPARE(othersRead, nobodysList || (mode & 0004) != 0);
}

// SIGTERM, unlike SIGKILL, leaves a program the chance to finish up. With the list unwritable, the
// child must put its text in a copy, and must do so without anyone there to answer a question.
void TestNothingLost::termWhileWriteFails()
{
    Harness h;
    const QString folder = h.path(QStringLiteral("lists"));
    QVERIFY(QDir().mkdir(folder));
    QFile list(folder + QStringLiteral("/Molvane3.mv3"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(twoItems);
    list.close();

    QProcess child;
    startWindowChild(child, h, {folder, QStringLiteral("typed"), QStringLiteral("wait")});
    // Waits for the child to report its item before anything is broken. Here the copy is not
    // awaited first, as the ending itself has to leave one.
    QVERIFY(child.waitForReadyRead(20000));
    QVERIFY(child.readAllStandardOutput().contains("added"));
    // The list's place is taken by a folder: no write can succeed.
    QVERIFY(list.remove());
    QVERIFY(QDir().mkdir(list.fileName()));
    QCOMPARE(::kill(pid_t(child.processId()), SIGTERM), 0);
    QVERIFY(child.waitForFinished(20000));
    // A process ended by the signal itself would count as CrashExit. NormalExit shows that the
    // child caught it and quit in order.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);

    const QList<lists::RecoveryCopy> left = copies();
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().listPath, QFileInfo(list.fileName()).absoluteFilePath());
    QCOMPARE(left.first().text, twoItemsText + QStringLiteral("\r\n#  typed"));
}

// Makes the application object and runs the private slots in the order they are declared. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestNothingLost)
#include "tst_nothinglost.moc"
