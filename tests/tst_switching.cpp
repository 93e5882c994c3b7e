// Moving between lists in the catalogue, creating and deleting lists.

#include "support/harness.h"
#include "support/names.h"

#include "lists/listname.h"
#include "main_window/picturebutton.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

using Answer = platform::Dialogs::Answer;
using Style = platform::Dialogs::Style;

namespace {

// True when the four controls agree that the list can be edited. isHidden() reads the button's own
// hide flag, so the answer does not depend on whether its window is on screen. A false result says
// that at least one control is off, not that they all are, so a test for blocked editing has to
// look at the controls one by one.
bool editingEnabled(const Form1 &form)
{
    return named<QPushButton>(form, "Command1")->isEnabled()
           && named<QPushButton>(form, "Command2")->isEnabled()
           && !named<PictureButton>(form, "Command3")->isHidden()
           && !named<QPlainTextEdit>(form, "Text1")->isReadOnly();
}

} // namespace

// Qt Test runs the private slots in the order declared here and calls a test once for each row of
// its _data slot. A test builds its own Harness and window, so no file, setting or scripted answer
// carries over to the next. Answers to dialogs are queued before the click or key that raises
// them, because the dialog is asked while that event is being handled.
class TestSwitching : public QObject
{
    Q_OBJECT

private slots:
    void clickCurrentEntryDoesNothing_data();
    void clickCurrentEntryDoesNothing();
    void clickAnotherWritesFirst();
    void arrowKeysSwitch();
    void switchKeepsUnwritableList();
    void lookingIsNotWriting_data();
    void lookingIsNotWriting();
    void entriesOpenTheirOwnFiles();
    void refusedSwitchHighlightsTheListShown_data();
    void refusedSwitchHighlightsTheListShown();
    void newList_data();
    void newList();
    void newListWritesShownListFirst();
    void newListThatCannotBeCreated();
    void deleteAnswered_data();
    void deleteAnswered();
    void afterDelete_data();
    void afterDelete();
    void deleteThatFails();
    void deleteOnlyTheHighlightedListShown_data();
    void deleteOnlyTheHighlightedListShown();
};

// The default row needs no click first, as the window opens on the default list. The other row
// starts by switching to "work".
void TestSwitching::clickCurrentEntryDoesNothing_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("default entry on the default list") << defaultEntry;
    QTest::newRow("entry of the current list") << QStringLiteral("work");
}

// An unsaved item serves as the probe: a reload would drop it from the text shown, and a write
// would change the bytes of one of the two files.
void TestSwitching::clickCurrentEntryDoesNothing()
{
    QFETCH(QString, entry);
    Harness h;
    h.writeFile(QStringLiteral("work.mv3"), "#  w\r\n");
    Form1 &form = h.show();
    if (entry != defaultEntry) {
        h.clickEntry(entry);
        QCOMPARE(form.arquivo(), QStringLiteral("work.mv3"));
    }
    // Read only now, because the switch to "work" above leaves the default list and this test does
    // not fix that file's content itself.
    const QByteArray defaultBytes = h.readFile(defaultFile);
    typeItem(form, QStringLiteral("unsaved"));
    const QString shown = form.listText();

    // The click reaches the window as a click, though the selection does not change.
    QSignalSpy clicked(named<QListWidget>(form, "List1"), &QListWidget::itemClicked);
    h.clickEntry(entry);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(form.listText(), shown);
    QCOMPARE(h.readFile(QStringLiteral("work.mv3")), QByteArray("#  w\r\n"));
    QCOMPARE(h.readFile(defaultFile), defaultBytes);
}

// Switches there and back, with an item added before each move, so that both directions show the
// order: the list being left is written, then the picked one is loaded.
void TestSwitching::clickAnotherWritesFirst()
{
    Harness h;
    h.writeFile(defaultFile, "#  d\r\n");
    // The middle line holds just the three-character marker. The load leaves it out, so the window
    // shows w1 directly followed by w2.
    h.writeFile(QStringLiteral("work.mv3"), "#  w1\r\n#  \r\n#  w2\r\n");
    Form1 &form = h.show();
    typeItem(form, QStringLiteral("milk"));

    h.clickEntry(QStringLiteral("work"));
    // The text in the window has no line end after its last item, while the file gets CR LF after
    // each one.
    QCOMPARE(h.readFile(defaultFile), QByteArray("#  d\r\n#  milk\r\n"));
    QCOMPARE(form.arquivo(), QStringLiteral("work.mv3"));
    QCOMPARE(form.listText(), QStringLiteral("#  w1\r\n#  w2"));
    QCOMPARE(named<QLabel>(form, "Label4")->text(), QStringLiteral("3"));
    QCOMPARE(h.selectedEntry(), QStringLiteral("work"));

    typeItem(form, QStringLiteral("more"));
    h.clickEntry(defaultEntry);
    // The file is rewritten from the text shown, so the bare marker line is gone for good: w1,
    // marker, w2 plus the new item come out as w1, w2, more.
    QCOMPARE(h.readFile(QStringLiteral("work.mv3")), QByteArray("#  w1\r\n#  w2\r\n#  more\r\n"));
    QCOMPARE(form.arquivo(), defaultFile);
    QCOMPARE(form.listText(), QStringLiteral("#  d\r\n#  milk"));
    QCOMPARE(h.selectedEntry(), defaultEntry);
}

// The catalogue lists the default entry first, then a1 and b2, so two presses of Down pass through
// a1 to b2. Passing through opens a1 as a click would, and leaves its file as it was.
void TestSwitching::arrowKeysSwitch()
{
    Harness h;
    h.writeFile(QStringLiteral("a1.mv3"), "#  one\r\n");
    h.writeFile(QStringLiteral("b2.mv3"), "#  two\r\n");
    Form1 &form = h.show();
    named<QListWidget>(form, "List1")->setFocus();
    QTest::keyClick(named<QListWidget>(form, "List1"), Qt::Key_Down);
    QCOMPARE(form.arquivo(), QStringLiteral("a1.mv3"));
    QTest::keyClick(named<QListWidget>(form, "List1"), Qt::Key_Down);
    QCOMPARE(form.arquivo(), QStringLiteral("b2.mv3"));
    QCOMPARE(form.listText(), QStringLiteral("#  two"));
    QCOMPARE(h.readFile(QStringLiteral("a1.mv3")), QByteArray("#  one\r\n"));
}

// When the list shown cannot be written, the switch must be called off, since the window then
// holds the one copy of the new item.
void TestSwitching::switchKeepsUnwritableList()
{
    Harness h;
    h.writeFile(QStringLiteral("work.mv3"), "#  w\r\n");
    Form1 &form = h.show();
    typeItem(form, QStringLiteral("precious"));
    // mkdir fails if the name is taken, so this also checks that neither opening the window nor
    // typing an item has created the default file yet.
    QVERIFY(QDir(h.dir.path()).mkdir(defaultFile)); // another program put a folder there

    h.dialogs.answerMessage(Answer::Ok);
    h.clickEntry(QStringLiteral("work"));
    QCOMPARE(h.dialogs.asked.size(), 1);
    QCOMPARE(h.dialogs.asked.first().style, Style::Error);
    QVERIFY(h.dialogs.asked.first().text.contains(QStringLiteral("could not be saved")));
    QCOMPARE(form.arquivo(), defaultFile);
    QCOMPARE(form.listText(), QStringLiteral("#  precious"));
    // The click had moved the highlight to "work"; after the refusal it has to return to the entry
    // of the list still shown.
    QCOMPARE(h.selectedEntry(), defaultEntry);
}

// In these rows a write made from the text shown, or a decode and encode of the content, could
// alter the file without the user having edited anything.
void TestSwitching::lookingIsNotWriting_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("back"); // the text put back before leaving; empty: none

    // The line with a single blank is not shown, so writing the window's text back would lose it.
    QTest::newRow("short lines the load leaves out")
        << QByteArray("#  a\r\n \r\n#  b\r\n") << QString();
    // The length is given because the data contains NUL bytes, at which a plain C string would
    // end: 8 bytes, then 4, then IHDR, then 2 make 18.
    QTest::newRow("a picture saved under a list's name")
        << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18) << QString();
    QTest::newRow("UTF-16 with its byte-order mark")
        << QByteArray("\xff\xfe#\0 \0 \0t\0e\0a\0\r\0\n\0", 18) << QString();
    // A write would add CR LF after the item, two bytes the file never had.
    QTest::newRow("no line end at the end") << QByteArray("#  tea") << QString();
    // The text differs from the file for a moment and is equal again on leaving. What counts is
    // the comparison at that point, not whether an edit ever took place.
    QTest::newRow("changed, then changed back")
        << QByteArray("#  a\r\n#  b\r\n") << QStringLiteral("#  a\r\n#  b");
}

// Leaves "look" once by switching and once by closing the window, and the default list twice by
// switching. Neither file may be touched on these occasions.
void TestSwitching::lookingIsNotWriting()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, back);
    Harness h;
    h.writeFile(defaultFile, "#  d\r\n");
    h.writeFile(QStringLiteral("look.mv3"), bytes);
    // Equal bytes cannot reveal a rewrite with the same content, but the modification time can.
    // Three days back keeps it well apart from anything written during the test.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    for (const QString &name : {defaultFile, QStringLiteral("look.mv3")}) {
        QFile file(h.path(name));
        // setFileTime() works on an open file, and ReadWrite opens it without truncating the
        // content.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    Form1 &form = h.show();

    h.clickEntry(QStringLiteral("look"));
    QCOMPARE(form.arquivo(), QStringLiteral("look.mv3"));
    if (!back.isEmpty()) {
        typeItem(form, QStringLiteral("passing"));
        form.setListText(back);
    }
    h.clickEntry(defaultEntry);
    h.clickEntry(QStringLiteral("look"));
    QTest::mouseClick(named<PictureButton>(form, "Command4"), Qt::LeftButton);
    QVERIFY(!form.isVisible());

    QCOMPARE(h.readFile(QStringLiteral("look.mv3")), bytes);
    QCOMPARE(h.readFile(defaultFile), QByteArray("#  d\r\n"));
    for (const QString &name : {defaultFile, QStringLiteral("look.mv3")})
        QCOMPARE(QFileInfo(h.path(name)).lastModified(), old);
}

// An entry shows a name without its extension, so the window must remember which file the entry
// came from and read and write exactly that one. The test needs a file system that tells letter
// case apart, as "abc" and "Abc" are two files here.
void TestSwitching::entriesOpenTheirOwnFiles()
{
    Harness h;
    // Copied from a system that ignores letter case.
    h.writeFile(QStringLiteral("MOLVANE3.MV3"), "#  d\r\n");
    h.writeFile(QStringLiteral("shop.MV3"), "#  eggs\r\n");
    h.writeFile(QStringLiteral("abc.mv3"), "#  lower\r\n");
    h.writeFile(QStringLiteral("Abc.mv3"), "#  upper\r\n");
    Form1 &form = h.show();
    QCOMPARE(form.arquivo(), QStringLiteral("MOLVANE3.MV3"));
    QCOMPARE(form.listText(), QStringLiteral("#  d"));

    h.clickEntry(QStringLiteral("shop"));
    QCOMPARE(form.arquivo(), QStringLiteral("shop.MV3"));
    QCOMPARE(form.listText(), QStringLiteral("#  eggs"));
    typeItem(form, QStringLiteral("milk"));

    h.clickEntry(QStringLiteral("Abc"));
    QCOMPARE(h.readFile(QStringLiteral("shop.MV3")), QByteArray("#  eggs\r\n#  milk\r\n"));
    // Building the file name from the entry plus ".mv3" would have put the eggs and milk into a
    // second file beside shop.MV3.
    QVERIFY(!h.exists(QStringLiteral("shop.mv3")));
    QCOMPARE(form.listText(), QStringLiteral("#  upper"));
    QCOMPARE(h.selectedEntry(), QStringLiteral("Abc"));

    h.clickEntry(QStringLiteral("abc"));
    QCOMPARE(form.arquivo(), QStringLiteral("abc.mv3"));
    QCOMPARE(form.listText(), QStringLiteral("#  lower"));
    QCOMPARE(h.selectedEntry(), QStringLiteral("abc"));

    typeItem(form, QStringLiteral("more"));
    h.clickEntry(defaultEntry);
    QCOMPARE(h.readFile(QStringLiteral("abc.mv3")), QByteArray("#  lower\r\n#  more\r\n"));
    // The item typed into "abc" must not reach the file whose name differs in case alone.
    QCOMPARE(h.readFile(QStringLiteral("Abc.mv3")), QByteArray("#  upper\r\n"));
    QCOMPARE(form.listText(), QStringLiteral("#  d"));
    // The default list keeps its upper-case file too: no second default file appears under the
    // usual spelling.
    QVERIFY(!h.exists(defaultFile));
}

void TestSwitching::refusedSwitchHighlightsTheListShown_data()
{
    QTest::addColumn<bool>("folder"); // else made read-only, and still listed
    QTest::addColumn<QString>("highlighted");
    // A read-only file is still a list in the catalogue, so its entry can be highlighted again. A
    // folder is not, so its entry disappears, and "abc", which was clicked, must not stay lit in
    // its place.
    QTest::newRow("made read-only while shown") << false << "Abc";
    QTest::newRow("a folder in the list's place: no entry is the list shown") << true << "";
}

// Uses two names that differ only in case, so that looking up the entry of the list shown without
// regard to case would light the wrong one.
void TestSwitching::refusedSwitchHighlightsTheListShown()
{
    QFETCH(bool, folder);
    QFETCH(QString, highlighted);
    Harness h;
    h.writeFile(QStringLiteral("abc.mv3"), "#  lower\r\n");
    h.writeFile(QStringLiteral("Abc.mv3"), "#  upper\r\n");
    Form1 &form = h.show();
    h.clickEntry(QStringLiteral("Abc"));
    typeItem(form, QStringLiteral("precious"));
    // Another program made the list shown a file no list is written to.
    if (folder) {
        // The file goes first, since mkdir cannot take a name that is in use.
        QVERIFY(QFile::remove(h.path(QStringLiteral("Abc.mv3"))));
        QVERIFY(QDir(h.dir.path()).mkdir(QStringLiteral("Abc.mv3")));
    } else {
        // 0444 removes write permission from the file alone. The folder stays writable, so a
        // rename over the file would still be possible; the refusal has to come from the file's
        // own mode.
        QCOMPARE(::chmod(QFile::encodeName(h.path(QStringLiteral("Abc.mv3"))).constData(), 0444),
                 0);
    }

    h.dialogs.answerMessage(Answer::Ok);
    h.clickEntry(QStringLiteral("abc"));
    // One message for the failed write, and no second one from bringing the catalogue up to date.
    QCOMPARE(h.dialogs.asked.size(), 1);
    QCOMPARE(form.arquivo(), QStringLiteral("Abc.mv3"));
    QCOMPARE(form.listText(), QStringLiteral("#  upper\r\n#  precious"));
    QCOMPARE(h.selectedEntry(), highlighted);
}

// The rows pair an answer with the message it must bring, for the reasons a name is turned down.
// In the row on length, 251 letters and ".mv3" make 255 bytes, the usual limit for one file name,
// so the list's own name would fit but a longer temporary name would not.
void TestSwitching::newList_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message"); // empty: no message

    const QString invalid = QString::fromUtf8("Name with invalid character, try another name.\n"
                                              "Nome com caractere inválido, tente outro nome.");
    const QString same = QStringLiteral("List with same name found, try another name.\n"
                                        "Lista de nome igual encontrada, tente outro nome");
    // A null answer stands for a cancelled box.
    QTest::newRow("cancelled") << QString() << QString();
    QTest::newRow("two characters stop silently") << "ab" << QString();
    QTest::newRow("a.b") << "a.b" << invalid;
    // Gives one row for each of ten characters. Set between x and y they make a three-character
    // name, long enough not to end silently like "ab" and without a blank at either end, so the
    // character itself is what gets refused.
    for (const char c : QByteArray("*?.:/\\|<>\"")) {
        QTest::newRow(qPrintable(QStringLiteral("invalid %1").arg(QLatin1Char(c))))
            << QStringLiteral("x%1y").arg(QLatin1Char(c)) << invalid;
    }
    QTest::newRow("entry in other letter case") << "SHOPPING" << same;
    // The default list appears in the catalogue under its own label, not its file name, and
    // newList() has not written its file. A comparison with the entries or the folder alone would
    // miss this clash.
    QTest::newRow("default base name") << "molvane3" << same;
    // newList() creates this file after the window has opened, so the name can be found by looking
    // in the folder but not in the entries already listed.
    QTest::newRow("file not yet in the catalogue") << "later" << same;
    // The write's temporary name beside it would pass the file system's limit.
    const QString blank
        = QStringLiteral("A name cannot begin or end with a blank, try another name.");
    // Without its blank this would be "ab", which ends silently. The message shows that the blanks
    // are judged before the length and are not trimmed away.
    QTest::newRow("blank before two letters") << " ab" << blank;
    QTest::newRow("one letter among blanks") << "  a  " << blank;
    // The write's temporary name beside it would pass the file system's limit.
    QTest::newRow("no room for the temporary name")
        << QString(251, u'N')
        << QStringLiteral("Name too long: this folder takes up to %1 bytes (an accented letter "
                          "takes two or more), try a shorter name.")
               .arg(lists::longestNewListName(QDir::tempPath()));
    // These names have permitted characters and a normal length, so the other checks would let
    // them through.
    const QString sync = QStringLiteral("Sync programs use such a name for their temporary "
                                        "files, so the list would not show, try another name.");
    QTest::newRow("a sync tool's temporary name") << "~syncthing~shop" << sync;
    QTest::newRow("an editor's lock name") << "~$shop" << sync;
}

// No row creates a list. Whatever the answer, the same list stays shown with its unsaved item, and
// the files already in the folder keep their bytes.
void TestSwitching::newList()
{
    QFETCH(QString, answer);
    QFETCH(QString, message);
    Harness h;
    h.writeFile(QStringLiteral("shopping.mv3"), "#  eggs\r\n");
    Form1 &form = h.show();
    // Written after show(), so that the catalogue does not know of it yet.
    h.writeFile(QStringLiteral("later.mv3"), "#  keep me\r\n");
    typeItem(form, QStringLiteral("typed"));

    h.dialogs.answerInput(answer);
    if (!message.isEmpty()) {
        h.dialogs.answerMessage(Answer::Ok);
        // After a refusal the name is asked for again until it is accepted or the box is
        // cancelled, so a refused name needs this third answer to end the round.
        h.dialogs.answerInput(QString()); // asked again; the user gives up
    }
    QTest::mouseClick(named<QPushButton>(form, "Command10"), Qt::LeftButton);
    // Nothing left over means that the message and the second question really came.
    QCOMPARE(h.dialogs.pending(), 0);

    const QList<Asked> &asked = h.dialogs.asked;
    QCOMPARE(asked.first().kind, Asked::Input);
    QCOMPARE(asked.first().text,
             QStringLiteral("Put the name of the new list. Names witch less than 2 characters or "
                            "matched to an existing list will not be accepted."));
    QCOMPARE(asked.first().defaultText, QString());
    if (!message.isEmpty()) {
        // The question, the refusal and the question again.
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked.at(1).text, message);
        QCOMPARE(asked.at(1).style, Style::Exclamation);
        // The second box offers the refused name for correction, where the first one started
        // empty.
        QCOMPARE(asked.at(2).defaultText, answer);
    } else {
        QCOMPARE(asked.size(), 1);
    }
    QCOMPARE(form.arquivo(), defaultFile);
    QCOMPARE(form.listText(), QStringLiteral("#  typed"));
    // Creating a list over this file would have emptied it.
    QCOMPARE(h.readFile(QStringLiteral("later.mv3")), QByteArray("#  keep me\r\n"));
    QCOMPARE(h.readFile(QStringLiteral("shopping.mv3")), QByteArray("#  eggs\r\n"));
}

// Follows a successful creation: the list shown is written, an empty file is made for the new one,
// and the window moves to it, ready for editing.
void TestSwitching::newListWritesShownListFirst()
{
    Harness h;
    // Stored before the window opens. With the value 2 the question comes in Portuguese, as
    // checked below.
    h.storeSetting(QStringLiteral("Idioma"), QStringLiteral("2"));
    Form1 &form = h.show();
    typeItem(form, QStringLiteral("milk"));
    // Starts from blocked editing, so the later check proves that creating a list turns it on
    // again and not merely that it was never off.
    QTest::mouseClick(named<PictureButton>(form, "Command6"),
                      Qt::LeftButton); // help shown: editing blocked

    h.dialogs.answerInput(QStringLiteral("Groceries"));
    QTest::mouseClick(named<QPushButton>(form, "Command10"), Qt::LeftButton);
    QVERIFY(h.dialogs.asked.first().text.startsWith(QStringLiteral("Coloque o nome")));
    QCOMPARE(h.readFile(defaultFile), QByteArray("#  milk\r\n"));
    QCOMPARE(form.arquivo(), QStringLiteral("Groceries.mv3"));
    // The file is there at once, with no bytes in it, before the list has any item.
    QVERIFY(h.exists(QStringLiteral("Groceries.mv3")));
    QCOMPARE(h.readFile(QStringLiteral("Groceries.mv3")), QByteArray());
    QCOMPARE(form.listText(), QString());
    QCOMPARE(h.selectedEntry(), QStringLiteral("Groceries"));
    QVERIFY(editingEnabled(form));

    // The box offers the previous answer next time.
    h.dialogs.answerInput(QString());
    QTest::mouseClick(named<QPushButton>(form, "Command10"), Qt::LeftButton);
    QCOMPARE(h.dialogs.asked.last().defaultText, QStringLiteral("Groceries"));
}

// A failed creation must leave the window on its old list, with its text and with editing on, even
// though that list's file is gone as well.
void TestSwitching::newListThatCannotBeCreated()
{
    Harness h;
    h.writeFile(defaultFile, "#  d\r\n");
    h.writeFile(QStringLiteral("work.mv3"), "#  typed\r\n");
    Form1 &form = h.show();
    h.clickEntry(QStringLiteral("work"));
    // The folder went away under the window (an unmounted share); the list shown is unchanged.
    QVERIFY(QDir(h.dir.path()).removeRecursively());

    h.dialogs.answerInput(QStringLiteral("Groceries"));
    h.dialogs.answerMessage(Answer::Ok);
    QTest::mouseClick(named<QPushButton>(form, "Command10"), Qt::LeftButton);
    // The name and the failure, nothing else. The list shown has no changes, so the lost folder
    // brings no message about saving it.
    QCOMPARE(h.dialogs.asked.size(), 2);
    QCOMPARE(h.dialogs.asked.at(1).style, Style::Error);
    QVERIFY(h.dialogs.asked.at(1).text.contains(QStringLiteral("could not be created")));
    QCOMPARE(form.arquivo(), QStringLiteral("work.mv3"));
    QCOMPARE(form.listText(), QStringLiteral("#  typed"));
    // The catalogue follows the folder, which holds no entry of the list shown any more.
    QCOMPARE(h.entries(), QStringList{defaultEntry});
    QCOMPARE(h.selectedEntry(), QString());
    QVERIFY(editingEnabled(form));
}

void TestSwitching::deleteAnswered_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("No") << int(Answer::No);
    QTest::newRow("Cancel") << int(Answer::Cancel);
    QTest::newRow("Yes") << int(Answer::Yes);
}

// No and Cancel must have the same effect, which is none: the new item stays in the window and
// unsaved. Yes moves the file to the trash and leaves the window with no list current.
void TestSwitching::deleteAnswered()
{
    QFETCH(int, answer);
    Harness h;
    h.writeFile(QStringLiteral("work.mv3"), "#  w\r\n");
    Form1 &form = h.show();
    h.clickEntry(QStringLiteral("work"));
    typeItem(form, QStringLiteral("alpha")); // not written yet

    h.dialogs.answerMessage(Answer(answer));
    QTest::keyClick(named<QListWidget>(form, "List1"), Qt::Key_Delete);
    QCOMPARE(h.dialogs.asked.first().style, Style::Question);
    if (Answer(answer) != Answer::Yes) {
        QCOMPARE(form.arquivo(), QStringLiteral("work.mv3"));
        QCOMPARE(form.listText(), QStringLiteral("#  w\r\n#  alpha"));
        QCOMPARE(h.readFile(QStringLiteral("work.mv3")), QByteArray("#  w\r\n"));
        QVERIFY(editingEnabled(form));
        return;
    }
    QVERIFY(!h.exists(QStringLiteral("work.mv3")));
    // The trash holds the list as the window showed it.
    QFile trashed(h.dataDir.filePath(QStringLiteral("Trash/files/work.mv3")));
    QVERIFY(trashed.open(QIODevice::ReadOnly));
    // "alpha" was never in the file in the list folder, so the text shown must have been written
    // before the file was moved. Otherwise the trash would hold just "#  w".
    QCOMPARE(trashed.readAll(), QByteArray("#  w\r\n#  alpha\r\n"));
    QVERIFY(form.arquivo().isEmpty());
    QCOMPARE(form.listText(), QString());
    // Checked one by one, because !editingEnabled() would be satisfied with a single control off.
    QVERIFY(!named<QPushButton>(form, "Command1")->isEnabled());
    QVERIFY(named<PictureButton>(form, "Command3")->isHidden());
    QVERIFY(named<QPlainTextEdit>(form, "Text1")->isReadOnly());
    QCOMPARE(h.entries(), QStringList{defaultEntry});
    QCOMPARE(named<QListWidget>(form, "List1")->currentRow(), -1);
    QCOMPARE(named<QLabel>(form, "Label4")->text(), QStringLiteral("2")); // as it stood

    // With no list current, leaving writes no list.
    const QStringList before = QDir(h.dir.path()).entryList(QDir::Files);
    // Closing normally writes the list being left. Here that could bring back the deleted file or
    // create another, and either would show in the names compared next.
    QTest::mouseClick(named<PictureButton>(form, "Command4"), Qt::LeftButton);
    QCOMPARE(QDir(h.dir.path()).entryList(QDir::Files), before);
}

void TestSwitching::afterDelete_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::newRow("default entry") << defaultEntry << defaultFile << "#  d";
    QTest::newRow("another entry") << "work"
                                   << "work.mv3"
                                   << "#  w";
}

// Opens a list from the state a deletion leaves behind, where no list is current and editing is
// off.
void TestSwitching::afterDelete()
{
    QFETCH(QString, entry);
    QFETCH(QString, file);
    QFETCH(QString, text);
    Harness h;
    h.writeFile(defaultFile, "#  d\r\n");
    h.writeFile(QStringLiteral("work.mv3"), "#  w\r\n");
    h.writeFile(QStringLiteral("gone.mv3"), "#  g\r\n");
    Form1 &form = h.show();
    h.clickEntry(QStringLiteral("gone"));
    h.dialogs.answerMessage(Answer::Yes);
    QTest::keyClick(named<QListWidget>(form, "List1"), Qt::Key_Delete);
    // With no list current, the next click has nothing to write first and just loads.
    QVERIFY(form.arquivo().isEmpty());

    h.clickEntry(entry);
    QCOMPARE(form.arquivo(), file);
    QCOMPARE(form.listText(), text);
    QCOMPARE(h.selectedEntry(), entry);
    QVERIFY(editingEnabled(form));
    QCOMPARE(h.readFile(defaultFile), QByteArray("#  d\r\n"));
    QCOMPARE(h.readFile(QStringLiteral("work.mv3")), QByteArray("#  w\r\n"));
    // Moving on must not write the deleted list back.
    QVERIFY(!h.exists(QStringLiteral("gone.mv3")));
}

// A failed deletion counts as no deletion: the list stays shown and can still be edited.
void TestSwitching::deleteThatFails()
{
    Harness h;
    h.writeFile(QStringLiteral("work.mv3"), "#  w\r\n");
    Form1 &form = h.show();
    h.clickEntry(QStringLiteral("work"));
    // Another program replaced the file by a folder that cannot simply be unlinked.
    QVERIFY(QFile::remove(h.path(QStringLiteral("work.mv3"))));
    // The inner folder matters: an empty one could be removed with a plain rmdir, but one with
    // content cannot.
    QVERIFY(QDir(h.dir.path()).mkpath(QStringLiteral("work.mv3/inside")));

    // Queued in the order they are asked: Yes to the question, then Ok to the error.
    h.dialogs.answerMessage(Answer::Yes);
    h.dialogs.answerMessage(Answer::Ok);
    QTest::keyClick(named<QListWidget>(form, "List1"), Qt::Key_Delete);
    QCOMPARE(h.dialogs.asked.size(), 2);
    QCOMPARE(h.dialogs.asked.at(1).style, Style::Error);
    QVERIFY(h.dialogs.asked.at(1).text.contains(QStringLiteral("could not be deleted")));
    QCOMPARE(form.arquivo(), QStringLiteral("work.mv3"));
    QCOMPARE(form.listText(), QStringLiteral("#  w"));
    QVERIFY(editingEnabled(form));
}

void TestSwitching::deleteOnlyTheHighlightedListShown_data()
{
    QTest::addColumn<QString>("highlighted"); // the entry lit while the list shown is "work"
    // As when the shown list's file went elsewhere and its entry with it.
    QTest::newRow("no entry") << QString();
    QTest::newRow("another entry") << QStringLiteral("zoo");
}

// The keys act on the list shown only while its own entry is highlighted. Otherwise the user would
// see one name lit and lose another list.
void TestSwitching::deleteOnlyTheHighlightedListShown()
{
    QFETCH(QString, highlighted);
    Harness h;
    h.writeFile(QStringLiteral("work.mv3"), "#  w\r\n");
    h.writeFile(QStringLiteral("zoo.mv3"), "#  z\r\n");
    Form1 &form = h.show();
    h.clickEntry(QStringLiteral("work"));
    auto *catalogue = named<QListWidget>(form, "List1");
    {
        // Lit without a pick.
        const QSignalBlocker quiet(catalogue);
        // In the row without an entry nothing is found, and row -1 leaves the catalogue with no
        // current item. The blocker keeps the window from hearing of the change, so "work" stays
        // shown; it ends with this block, before the keys are pressed.
        const QList<QListWidgetItem *> found = catalogue->findItems(highlighted, Qt::MatchExactly);
        catalogue->setCurrentRow(found.isEmpty() ? -1 : catalogue->row(found.first()));
    }
    // Nothing is scripted: a question would fail the test.
    QTest::keyClick(catalogue, Qt::Key_Delete);
    // F2 is held to the same rule as Delete: no question unless the highlighted entry is the list
    // shown.
    QTest::keyClick(catalogue, Qt::Key_F2);
    QVERIFY(h.dialogs.asked.isEmpty());
    QVERIFY(h.exists(QStringLiteral("work.mv3")));
    QVERIFY(h.exists(QStringLiteral("zoo.mv3")));
    QCOMPARE(form.arquivo(), QStringLiteral("work.mv3"));
}

// Supplies main() with a QApplication, which the widgets need. The .moc file has to be included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSwitching)
#include "tst_switching.moc"
