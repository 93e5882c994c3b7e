// The list file rules, with no window: reading, the load and recover rules, writing, the
// catalogue and the names of new lists.

#include "lists/catalogue.h"
#include "lists/listfile.h"
#include "lists/listname.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lists;

namespace {

/**
 * A character device to link to: one of the test's own where it may make one (as root), so
 * that a fault never reaches a real device; else /dev/zero, which such a user cannot harm.
 */
QString deviceIn(const QTemporaryDir &dir)
{
    // The node is made inside the temporary directory and so goes away with it. It has the device
    // numbers of /dev/zero on Linux; mknod is refused to an ordinary user, which leads to the
    // fallback.
    const QString node = QDir(dir.path()).filePath(QStringLiteral("zero"));
    if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 5)) == 0)
        return node;
    return QStringLiteral("/dev/zero");
}

/**
 * Runs work in a child process without root's rights, so that a folder's mode holds for it
 * as for a user: as root the child gives the folder to nobody and becomes nobody. Returns the
 * child's exit code (work's answer), or -1 when the child did not end normally.
 */
int withoutRootRights(const QByteArray &folder, const std::function<int()> &work)
{
    // The child works on a copy of the memory, so anything work changes in captured variables is
    // lost to the caller. Its exit code and what it did on disk are all that come back.
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::geteuid() == 0) {
            // The order matters: the folder is given away while the process is still root, and the
            // group is changed before the user, since setgid is refused once root is given up.
            // Code 3 stands apart from the 0 and 1 that the callers' work returns. _exit ends the
            // child here, so it does not go on running the tests or clean up the parent's
            // temporary directory.
            if (::chown(folder.constData(), 65534, 65534) != 0 || ::setgid(65534) != 0
                || ::setuid(65534) != 0)
                ::_exit(3);
        }
        ::_exit(work());
    }
    int status = 0;
    // A child ended by a signal has no exit code. The -1 cannot be mistaken for one, as exit codes
    // lie between 0 and 255.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

// Qt Test runs the private slots as tests, with a _data slot supplying the rows for the slot it is
// named after. bytesOf is a plain private function, so it is not run as one. Tests that touch the
// disk make their own QTemporaryDir, so they share no files and do not depend on each other's
// order.
class TestListFiles : public QObject
{
    Q_OBJECT

private:
    QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

private slots:
    void loadRule_data();
    void loadRule();
    void recoverRule_data();
    void recoverRule();
    void recoveredUtf8_data();
    void recoveredUtf8();
    void fileHolds_data();
    void fileHolds();
    void fileHoldsNothingUnread();
    void encodings_data();
    void encodings();
    void writtenBytes_data();
    void writtenBytes();
    void writeKeepsEncodingWhereItFits();
    void failedWriteLeavesOldFile();
    void writeKeepsPermissionsAndLinks();
    void missingFileReadsEmpty();
    void catalogue();
    void newListName_data();
    void newListName();
    void createNeverEmptiesAFile();
    void windows1252AllBytes();
    void utf16KeptWithItsMark_data();
    void utf16KeptWithItsMark();
    void writeRefuses_data();
    void writeRefuses();
    void writeKeepsOwnerAndHardLinks();
    void newListNameFitsTheFolder_data();
    void newListNameFitsTheFolder();
    void entriesMapToTheirOwnFiles();
    void nameThatIsNotUtf8();
    void canHoldLists_data();
    void canHoldLists();
};

void TestListFiles::loadRule_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("counter");

    QTest::newRow("0-byte file is empty, counter 1") << QByteArray() << "" << 1;
    // Without its blanks "#  " is one character long, which is too short to be loaded. The counter
    // still takes it in: 3 for a text of two lines.
    QTest::newRow("short middle line left out but counted")
        << QByteArray("#  a\r\n#  \r\n#  b\r\n") << "#  a\r\n#  b" << 3;
    // The first line is exempt from the rule on short lines, so the text begins with a line end.
    QTest::newRow("empty first line kept") << QByteArray("\r\n#  a\r\n") << "\r\n#  a" << 2;
    // The x is as short as the y but stays because it comes first. Four lines are counted and two
    // are loaded.
    QTest::newRow("spaces-only and one-char lines left out")
        << QByteArray("x\r\n     \r\n  y  \r\n#  b") << "x\r\n#  b" << 4;
    QTest::newRow("tab is not a blank") << QByteArray("a\r\n\t\t\r\n") << "a\r\n\t\t" << 2;
    // A final line end closes the last line and starts no further one, so CR LF alone is one empty
    // line, just like a 0-byte file.
    QTest::newRow("written empty list reads empty") << QByteArray("\r\n") << "" << 1;
    QTest::newRow("LF line ends, as Linux editors write")
        << QByteArray("#  a\n#  b\n") << "#  a\r\n#  b" << 2;
    QTest::newRow("lone CR ends a line") << QByteArray("#  a\r#  b") << "#  a\r\n#  b" << 2;
    // With no CR LF anywhere, CR and LF each end a line, and both come out as CR LF.
    QTest::newRow("mixed CR, LF: LF ends lines where no CR LF is")
        << QByteArray("#  a\r#  b\n#  c") << "#  a\r\n#  b\r\n#  c" << 3;
    // A single CR LF in the file makes a lone LF part of the text, while a lone CR goes on ending
    // lines. The lines are "#  a", "#  b\n#  c" and "#  d", hence 3.
    QTest::newRow("LF inside a line of a CR LF file stays in it")
        << QByteArray("#  a\r\n#  b\n#  c\r#  d") << "#  a\r\n#  b\n#  c\r\n#  d" << 3;
    // Only CR followed by LF is a pair. Here LF ends the first line and CR an empty second one,
    // which is counted but left out.
    QTest::newRow("LF CR is two line ends") << QByteArray("#  a\n\r#  b") << "#  a\r\n#  b" << 3;
    QTest::newRow("no final line end") << QByteArray("#  a\r\n#  b") << "#  a\r\n#  b" << 2;
    QTest::newRow("short last lines left out")
        << QByteArray("#  a\r\n#  b\r\n \r\nx\r\n") << "#  a\r\n#  b" << 4;
    QTest::newRow("lone CR after CR LF lines")
        << QByteArray("#  a\r\n#  b\r#  c\r\n") << "#  a\r\n#  b\r\n#  c" << 3;
    // The first CR ends "#  a", and the CR LF after it ends an empty line: 3 counted, 2 loaded.
    QTest::newRow("CR CR LF") << QByteArray("#  a\r\r\n#  b") << "#  a\r\n#  b" << 3;
}

void TestListFiles::loadRule()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, counter);
    // parseListFile on its own keeps all the lines, short ones too; loadedText then applies the
    // rule and counts.
    const LoadedText loaded = loadedText(parseListFile(bytes).lines);
    QCOMPARE(loaded.text, text);
    QCOMPARE(loaded.counter, counter);
    // The same rule where a load joins the lines as it finds them.
    const ListFile joined = parseListFile(bytes, ReadAs::Loaded);
    // When the lines are joined during parsing, the result is in loaded and the list of lines
    // stays empty, so a caller must read the one that fits the mode it asked for.
    QVERIFY(joined.lines.isEmpty());
    QCOMPARE(joined.loaded.text, text);
    QCOMPARE(joined.loaded.counter, counter);
}

void TestListFiles::fileHolds_data()
{
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<QByteArray>("known");
    QTest::addColumn<bool>("holds");

    // Beyond the piece compared at a time, so that a later piece decides.
    const QByteArray large = QByteArray(3 * 1024 * 1024 + 5, 'x');
    QByteArray lastByteOther = large;
    // The difference is in the very last byte of over 3 MiB, so a comparison that stopped after
    // its first piece would wrongly say the file holds the same.
    lastByteOther.back() = 'y';
    QTest::newRow("the same bytes") << QByteArray("#  a\r\n") << QByteArray("#  a\r\n") << true;
    QTest::newRow("an empty file, nothing known") << QByteArray() << QByteArray() << true;
    QTest::newRow("one byte other") << QByteArray("#  a\r\n") << QByteArray("#  b\r\n") << false;
    // The known bytes are all there at the start of the file, so the length has to count as well
    // as the content.
    QTest::newRow("longer") << QByteArray("#  a\r\n#") << QByteArray("#  a\r\n") << false;
    QTest::newRow("shorter") << QByteArray("#  a") << QByteArray("#  a\r\n") << false;
    QTest::newRow("large, the same") << large << large << true;
    QTest::newRow("large, its last byte other") << lastByteOther << large << false;
}

void TestListFiles::fileHolds()
{
    QFETCH(QByteArray, onDisk);
    QFETCH(QByteArray, known);
    QFETCH(bool, holds);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mv3"));
    writeBytes(path, onDisk);
    QCOMPARE(lists::fileHolds(path, known), holds);
}

void TestListFiles::fileHoldsNothingUnread()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mv3"));
    // A missing file is not the same as an empty one: the answer is false even though nothing is
    // known, while an empty file with nothing known gives true.
    QVERIFY(!lists::fileHolds(path, {}));
    // Never opened, so never waited on for a writer.
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
    // A FIFO shows a size of 0, which would match the empty bytes given here, so the answer must
    // come from the kind of file and not from its size.
    QVERIFY(!lists::fileHolds(path, {}));
}

void TestListFiles::recoverRule_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("counter");

    // The same bytes as in the load rule, but here the short line is kept. Recovering leaves
    // nothing out, so the counter equals the number of lines in the text.
    QTest::newRow("short middle line restored")
        << QByteArray("#  a\r\n#  \r\n#  b\r\n") << "#  a\r\n#  \r\n#  b" << 3;
    QTest::newRow("empty file") << QByteArray() << "" << 1;
    QTest::newRow("blank lines kept") << QByteArray("a\r\n\r\n\r\nb") << "a\r\n\r\n\r\nb" << 4;
    // The lines are "a", an empty one and a single blank. The final CR LF closes the blank line
    // and adds no fourth.
    QTest::newRow("blank last lines kept") << QByteArray("a\r\n\r\n \r\n") << "a\r\n\r\n " << 3;
    QTest::newRow("LF line ends") << QByteArray("a\n\nb\n") << "a\r\n\r\nb" << 3;
    QTest::newRow("lone CR after CR LF lines") << QByteArray("a\r\nb\rc") << "a\r\nb\r\nc" << 3;
    QTest::newRow("written empty list") << QByteArray("\r\n") << "" << 1;
}

void TestListFiles::recoverRule()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, counter);
    const LoadedText recovered = recoveredText(parseListFile(bytes).lines);
    QCOMPARE(recovered.text, text);
    QCOMPARE(recovered.counter, counter);
    // The same rule where the lines are joined as they are found.
    const ListFile joined = parseListFile(bytes, ReadAs::Recovered);
    QVERIFY(joined.lines.isEmpty());
    QCOMPARE(joined.loaded.text, text);
    QCOMPARE(joined.loaded.counter, counter);
}

// The bytes can be handed over as they are only if they already equal the recovered text in UTF-8:
// valid UTF-8, no mark in front, and no line end that would have to be turned into CR LF.
void TestListFiles::recoveredUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("asTheyAre");

    // The recovered text has no final line end, so for these bytes the answer is "a\r\n\r\nb",
    // without the last CR LF.
    QTest::newRow("CR LF line ends") << QByteArray("a\r\n\r\nb\r\n") << true;
    QTest::newRow("no final line end") << QByteArray("a\r\nb") << true;
    QTest::newRow("one line") << QByteArray("a") << true;
    QTest::newRow("empty") << QByteArray() << true;
    // The answer here is an empty view, which is not the same as no answer; has_value is still
    // true.
    QTest::newRow("written empty list") << QByteArray("\r\n") << true;
    // In a file with CR LF a lone LF is text, so it does not have to be converted.
    QTest::newRow("LF inside a line of a CR LF file") << QByteArray("a\r\nb\nc\r\n") << true;
    QTest::newRow("accents") << QByteArray("caf\xC3\xA9\r\n\xF0\x9F\x8D\x9E\r\n") << true;
    QTest::newRow("LF line ends") << QByteArray("a\nb\n") << false;
    QTest::newRow("lone CR") << QByteArray("a\r\nb\rc") << false;
    QTest::newRow("CR at the end") << QByteArray("a\r\nb\r") << false;
    // The mark is dropped from the text, so the bytes no longer match it. The literal is in two
    // parts because "\xBF" followed directly by an a would be read as one longer hex escape.
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF"
                                              "a\r\n")
                                << false;
    QTest::newRow("Windows-1252") << QByteArray("caf\xE9\r\n") << false;
    // ED A0 80 would be U+D800, a surrogate, which valid UTF-8 may not contain.
    QTest::newRow("a surrogate encoded") << QByteArray("a\xED\xA0\x80\r\n") << false;
    // The length is given because a QByteArray made from a bare literal ends at the first NUL,
    // which here comes right after the a.
    QTest::newRow("UTF-16 with its mark") << QByteArray("\xFF\xFE"
                                                        "a\0\r\0\n\0",
                                                        8)
                                          << false;
    QTest::newRow("UTF-16 without a mark") << QByteArray("a\0\r\0\n\0", 6) << false;
}

void TestListFiles::recoveredUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, asTheyAre);
    // A QByteArrayView owns no data, so bytes has to stay alive and unchanged while the view is in
    // use.
    const std::optional<QByteArrayView> utf8 = lists::recoveredUtf8(bytes);
    QCOMPARE(utf8.has_value(), asTheyAre);
    // Where they are given, they are what the text recovered encodes to.
    if (utf8)
        QCOMPARE(utf8->toByteArray(), parseListFile(bytes, ReadAs::Recovered).loaded.text.toUtf8());
}

void TestListFiles::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("encoding");

    QTest::newRow("UTF-8") << QByteArray("#  café") << QString::fromUtf8("#  café")
                           << int(Encoding::Utf8);
    QTest::newRow("BOM dropped") << QByteArray("\xEF\xBB\xBF#  a\r\n#  b") << "#  a\r\n#  b"
                                 << int(Encoding::Utf8);
    QTest::newRow("LF line ends") << QByteArray("#  a\n#  b\n") << "#  a\r\n#  b"
                                  << int(Encoding::Utf8);
    // A second mark is ordinary text, U+FEFF, and must not vanish with the first.
    QTest::newRow("only the first BOM dropped")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF#  a") << QStringLiteral("\uFEFF#  a")
        << int(Encoding::Utf8);
    // E9 begins a three-byte sequence in UTF-8, but a blank follows, so the whole file is read as
    // Windows-1252, where 80 is the euro sign and 93 and 94 are the curly quotes.
    QTest::newRow("invalid UTF-8 read as Windows-1252")
        << QByteArray("#  caf\xE9 \x80 \x93x\x94") << QString::fromUtf8("#  café € “x”")
        << int(Encoding::Windows1252);
    // C3 needs one more byte and the file ends there. One broken sequence is enough to change how
    // the whole file is read.
    QTest::newRow("truncated UTF-8 sequence at the end")
        << QByteArray("#  a\xC3") << QString::fromUtf8("#  aÃ") << int(Encoding::Windows1252);
    QTest::newRow("an encoded surrogate is no UTF-8")
        << QByteArray("#  \xED\xA0\x80") << QString::fromUtf8("#  í\u00a0€")
        << int(Encoding::Windows1252);
    // C0 AF would spell "/" in two bytes where one is enough, a form UTF-8 forbids.
    QTest::newRow("an overlong sequence is no UTF-8")
        << QByteArray("#  \xC0\xAF") << QString::fromUtf8("#  À¯") << int(Encoding::Windows1252);
    QTest::newRow("a lead byte beyond Unicode is no UTF-8")
        << QByteArray("#  \xF5\x80\x80\x80") << QString::fromUtf8("#  õ€€€")
        << int(Encoding::Windows1252);
    // Eight characters in 16 bytes, with a NUL as the second byte of each pair. That pattern tells
    // the encoding without a mark, and Utf16LEBare records that there was none.
    QTest::newRow("UTF-16 LE without a mark") << QByteArray("#\0 \0 \0a\0\r\0\n\0b\0c\0", 16)
                                              << "#  a\r\nbc" << int(Encoding::Utf16LEBare);
    // NUL is a valid UTF-8 character, so these seven bytes stay UTF-8 and the NULs stay in the
    // text.
    QTest::newRow("an odd number of bytes with a NUL is no UTF-16")
        << QByteArray("#\0 \0 \0a", 7) << QStringLiteral("#%1 %1 %1a").arg(QChar(0))
        << int(Encoding::Utf8);
    // Counting from 0, the NULs are at 4, 5 and 7, so both halves of the pairs have some and no
    // byte order fits.
    QTest::newRow("NULs in both places of the pairs are no UTF-16")
        << QByteArray("#  a\0\0b\0", 8) << QStringLiteral("#  a%1%1b%1").arg(QChar(0))
        << int(Encoding::Utf8);
}

void TestListFiles::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, encoding);
    const ListFile file = parseListFile(bytes);
    QCOMPARE(loadedText(file.lines).text, text);
    QCOMPARE(int(file.encoding), encoding);
    // Read for its bytes alone, the file is told the same without its text.
    const ListFile asBytes = parseListFile(bytes, ReadAs::Bytes);
    // encoding, lineEnd and unwritable must not depend on the mode of reading, so a caller may
    // skip the text and still learn how to write the file back.
    QCOMPARE(int(asBytes.encoding), encoding);
    QCOMPARE(asBytes.lineEnd, file.lineEnd);
    QCOMPARE(asBytes.unwritable, file.unwritable);
}

void TestListFiles::writtenBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    // Four characters and CR LF, twice: 6 + 6 = 12. The writer ends the last line too, although
    // the text does not.
    QTest::newRow("two items, 12 bytes") << "#  a\r\n#  b" << QByteArray("#  a\r\n#  b\r\n");
    // An empty list is written as two bytes, not none, and the load rule reads them back as an
    // empty text.
    QTest::newRow("empty text is CR LF alone") << "" << QByteArray("\r\n");
    QTest::newRow("accents in UTF-8")
        << QString::fromUtf8("#  ação") << QByteArray("#  a\xC3\xA7\xC3\xA3o\r\n");
}

void TestListFiles::writtenBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mv3"));
    QVERIFY(writeListFile(path, text, Encoding::Utf8).ok);
    QCOMPARE(bytesOf(path), bytes);
}

void TestListFiles::writeKeepsEncodingWhereItFits()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mv3"));
    // The encoding passed in is a wish; result.written tells which one was used, and a caller that
    // keeps the encoding for later must take it from there.
    WriteResult result = writeListFile(path, QString::fromUtf8("#  café €"), Encoding::Windows1252);
    QVERIFY(result.ok);
    QCOMPARE(int(result.written), int(Encoding::Windows1252));
    QCOMPARE(bytesOf(path), QByteArray("#  caf\xE9 \x80\r\n"));

    // A character Windows-1252 lacks turns the file into UTF-8 rather than losing it.
    result = writeListFile(path, QString::fromUtf8("#  café ✓"), Encoding::Windows1252);
    QVERIFY(result.ok);
    QCOMPARE(int(result.written), int(Encoding::Utf8));
    // The é, one byte before, is now two: the whole file is converted, not just the new character.
    QCOMPARE(bytesOf(path), QString::fromUtf8("#  café ✓\r\n").toUtf8());
}

void TestListFiles::failedWriteLeavesOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mv3"));
    QVERIFY(writeListFile(path, QStringLiteral("#  old"), Encoding::Utf8).ok);
    // With read and search rights alone, no name can be added to or replaced in the folder, so no
    // temporary file can be made beside the list.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    // Root writes into read-only folders, so the write is tried without its rights.
    const int refused = withoutRootRights(QFile::encodeName(dir.path()), [&] {
        const WriteResult result = writeListFile(path, QStringLiteral("#  new"), Encoding::Utf8);
        // The child answers 0 only when the write failed and also gave an error text; a success or
        // a silent failure gives 1.
        return !result.ok && !result.error.isEmpty() ? 0 : 1;
    });
    // The rights are restored before any comparison, because a failing QCOMPARE returns at once
    // and would leave a folder that cannot be emptied.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(refused, 0);
    QCOMPARE(bytesOf(path), QByteArray("#  old\r\n"));
    // Only the list is there, so the failed write left no other visible file behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.mv3")});
}

void TestListFiles::writeKeepsPermissionsAndLinks()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("real.txt"));
    const QString link = dir.filePath(QStringLiteral("a.mv3"));
    QVERIFY(writeListFile(target, QStringLiteral("#  old"), Encoding::Utf8).ok);
    // Mode 0640 differs from the 0644 a new file commonly gets, so a replacement made with default
    // rights would show.
    QVERIFY(::chmod(QFile::encodeName(target).constData(), 0640) == 0);
    QVERIFY(QFile::link(target, link));

    QVERIFY(writeListFile(link, QStringLiteral("#  new"), Encoding::Utf8).ok);
    // Renaming a new file over the link would turn it into a regular file and leave the target
    // with the old text; the write has to go to what the link points at.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(bytesOf(target), QByteArray("#  new\r\n"));
    struct stat info = {};
    QVERIFY(::stat(QFile::encodeName(target).constData(), &info) == 0);
    // The mask takes off the file type, which stat returns in the same field.
    QCOMPARE(info.st_mode & 0777, mode_t(0640));
}

void TestListFiles::missingFileReadsEmpty()
{
    QTemporaryDir dir;
    // A list that cannot be read as a file gives no lines. The second case is a folder whose name
    // looks like that of a list.
    QVERIFY(readListFile(dir.filePath(QStringLiteral("none.mv3"))).lines.isEmpty());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.mv3")));
    QVERIFY(readListFile(dir.filePath(QStringLiteral("folder.mv3"))).lines.isEmpty());
}

void TestListFiles::catalogue()
{
    QTemporaryDir dir;
    FileList files;
    files.setPath(dir.path());
    // files() is read after a refresh here, and refresh is called again after the folder changes.
    // The default entry is listed even though the folder is empty.
    files.refresh();
    QCOMPARE(catalogueEntries(files.files()), QStringList{QStringLiteral("<-- Default -->")});

    // Seven files and a folder give five entries: both spellings of MOLVANE3 fall under the
    // default entry, c.txt has another ending and the folder is no file. A.MV3 counts, as the
    // ending may be in capitals. The two spellings can exist side by side only where the file
    // system tells letter case apart.
    for (const char *name :
         {"b.mv3", "MOLVANE3.mv3", "Molvane3.mv3", "A.MV3", ".hidden.mv3", "c.txt", "a2.mv3"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.mv3")));
    files.refresh();
    const QStringList entries = catalogueEntries(files.files());
    QCOMPARE(entries,
             (QStringList{QStringLiteral("<-- Default -->"), QStringLiteral(".hidden"),
                          QStringLiteral("A"), QStringLiteral("a2"), QStringLiteral("b")}));
    // The default file is found in any letter case and is entry 0. Other names also match in
    // another case, so "a.mv3" finds "A" at 2, and an unknown name gives -1.
    QCOMPARE(entryIndexOf(entries, QStringLiteral("molvane3.MV3")), 0);
    QCOMPARE(entryIndexOf(entries, QStringLiteral("a.mv3")), 2);
    QCOMPARE(entryIndexOf(entries, QStringLiteral("zz.mv3")), -1);
}

void TestListFiles::newListName_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("check");

    // An empty answer needs no result of its own, since it is simply too short.
    QTest::newRow("cancelled") << "" << int(NameCheck::TooShort);
    QTest::newRow("two characters") << "ab" << int(NameCheck::TooShort);
    QTest::newRow("three characters") << "abc" << int(NameCheck::Accepted);
    // Going through a QByteArray leaves out the NUL that ends the literal; NUL has a row of its
    // own below.
    for (const char c : QByteArray("*?.:/\\|<>\"")) {
        const QString answer = QStringLiteral("a%1b").arg(QLatin1Char(c));
        QTest::newRow(qPrintable(QStringLiteral("invalid %1").arg(QLatin1Char(c))))
            << answer << int(NameCheck::InvalidCharacter);
    }
    QTest::newRow("path") << "../etc" << int(NameCheck::InvalidCharacter);
    QTest::newRow("NUL would cut the file name")
        << QStringLiteral("abc%1d").arg(QChar(0)) << int(NameCheck::InvalidCharacter);
    QTest::newRow("entry in other letter case") << "SHOPPING" << int(NameCheck::SameName);
    // The default list goes by two names, its entry text and its file's base name. The base name
    // is refused in any letter case although the catalogue does not contain it.
    QTest::newRow("default base name") << "MolVane3" << int(NameCheck::SameName);
    // This equals the default entry but for letter case, yet the < is reported, so characters are
    // checked before names are compared.
    QTest::newRow("default entry text") << "<-- default -->" << int(NameCheck::InvalidCharacter);
    // Three characters are long enough, so what is refused here is the blank at an end. A blank
    // between letters is accepted further down.
    QTest::newRow("three blanks") << "   " << int(NameCheck::BlankAtEnd);
    QTest::newRow("two letters after a blank") << " ab" << int(NameCheck::BlankAtEnd);
    QTest::newRow("one letter among blanks") << "  a  " << int(NameCheck::BlankAtEnd);
    QTest::newRow("a blank at the end") << "abc " << int(NameCheck::BlankAtEnd);
    // This name has dots in it, so it is refused for its characters before its likeness to a
    // temporary name counts.
    QTest::newRow("sync tool's temporary name")
        << ".~lock.shop#" << int(NameCheck::InvalidCharacter);
    QTest::newRow("office lock file") << "~$shop" << int(NameCheck::SyncTemporary);
    QTest::newRow("syncthing temporary") << "~syncthing~shop" << int(NameCheck::SyncTemporary);
    QTest::newRow("blank inside counts") << "a b" << int(NameCheck::Accepted);
    // The emoji is a surrogate pair in a QString, and neither half may be taken for an invalid
    // character.
    QTest::newRow("a character beyond the BMP")
        << QStringLiteral("ab\U0001F600") << int(NameCheck::Accepted);
}

void TestListFiles::newListName()
{
    QFETCH(QString, answer);
    QFETCH(int, check);
    const QStringList catalogue{QStringLiteral("<-- Default -->"), QStringLiteral("Shopping")};
    // No folder is given in this call, so the limit on length is left to newListNameFitsTheFolder.
    QCOMPARE(int(checkNewListName(answer, catalogue)), check);
}

void TestListFiles::createNeverEmptiesAFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mv3"));
    QCOMPARE(createListFile(path).status, CreateResult::Created);
    QCOMPARE(bytesOf(path), QByteArray());
    QVERIFY(writeListFile(path, QStringLiteral("#  keep"), Encoding::Utf8).ok);
    // The second call finds the name taken and must leave the file as it is, so the text written
    // in between is still there.
    QCOMPARE(createListFile(path).status, CreateResult::Exists);
    QCOMPARE(bytesOf(path), QByteArray("#  keep\r\n"));
    // The link points at nothing, so a check that follows links would say the name is free. It is
    // taken all the same, and creating through it would make a file called gone.
    QVERIFY(
        QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("l.mv3"))));
    QCOMPARE(createListFile(dir.filePath(QStringLiteral("l.mv3"))).status, CreateResult::Exists);
}

void TestListFiles::windows1252AllBytes()
{
    // The code page as Windows has it: Latin-1 but for 0x80-0x9F, where the five bytes it
    // leaves unused stand for the C1 control of the same value.
    constexpr char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    QByteArray all;
    QString expected;
    for (int b = 0; b < 256; ++b) {
        all.append(char(b));
        // The table covers 0x80 to 0x9F: byte 0x80 takes high[0], U+20AC, and 0x81 takes high[1],
        // the control U+0081. Bytes outside that range have the code point of the same value, so
        // 0xE9 is U+00E9.
        expected.append(QChar(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b)));
    }
    // 0x80 is not UTF-8, so the whole file is read in the code page.
    const DecodedText decoded = decode(all);
    QCOMPARE(int(decoded.encoding), int(Encoding::Windows1252));
    // Comparing one character at a time lets a failure name the byte in hex.
    for (int b = 0; b < 256; ++b)
        QVERIFY2(decoded.text.at(b) == expected.at(b), qPrintable(QString::number(b, 16)));
    // The way back must give the same 256 bytes, including the five unused ones, or a file would
    // change just by being written again.
    QCOMPARE(encode(expected, Encoding::Windows1252).value_or("<nothing>"), all);
    QVERIFY(!encode(QString::fromUtf8("#  ✓"), Encoding::Windows1252));
    // The low byte of U+0100 is 0, so cutting the character down to a byte would write a NUL; no
    // value at all must come back instead.
    QVERIFY(!encode(QStringLiteral("#  \u0100"), Encoding::Windows1252));
}

void TestListFiles::utf16KeptWithItsMark_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("text");

    const QString text = QString::fromUtf8("#  café\r\n#  ✓");
    // utf16() gives the units in the byte order of the machine, which is little-endian on common
    // desktops. The big-endian bytes below are put together by hand.
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE", 2)
                                      + QByteArray(reinterpret_cast<const char *>(text.utf16()),
                                                   text.size() * 2)
                               << int(Encoding::Utf16LE) << text;
    QByteArray big("\xFE\xFF", 2);
    for (QChar c : text) {
        // High byte first: ✓ is U+2713 and becomes 27 13.
        big.append(char(c.unicode() >> 8));
        big.append(char(c.unicode() & 0xFF));
    }
    QTest::newRow("UTF-16 BE") << big << int(Encoding::Utf16BE) << text;
    // Not UTF-16 after all: kept byte for byte in the code page.
    QTest::newRow("odd length after the mark")
        << QByteArray("\xFF\xFE"
                      "a\x00"
                      "b",
                      5)
        << int(Encoding::Windows1252) << QString::fromUtf8("ÿþa") + QChar(0) + u'b';
    // The bytes 00 D8 make the unit D800, a high surrogate, and the next unit is an a, not the low
    // half it needs. As Windows-1252 the six bytes become six characters, with the mark read as
    // ÿþ.
    QTest::newRow("lone surrogate after the mark")
        << QByteArray("\xFF\xFE\x00\xD8"
                      "a\x00",
                      6)
        << int(Encoding::Windows1252)
        << QString::fromUtf8("ÿþ") + QChar(0) + QString::fromUtf8("Øa") + QChar(0);
}

void TestListFiles::utf16KeptWithItsMark()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QString, text);
    const ListFile file = parseListFile(bytes);
    QCOMPARE(int(file.encoding), encoding);
    // In the UTF-16 rows the mark is not part of the lines; the encoding alone remembers it, and
    // encode puts it back in front.
    QCOMPARE(file.lines.join(QStringLiteral("\r\n")), text);
    // What was read goes back as the same bytes, so a list written unchanged stays as it was.
    QCOMPARE(encode(decode(bytes).text, file.encoding).value_or("<nothing>"), bytes);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mv3"));
    const WriteResult result = writeListFile(path, text, file.encoding);
    QVERIFY(result.ok);
    QCOMPARE(int(result.written), encoding);
    QCOMPARE(bytesOf(path), encode(text + QStringLiteral("\r\n"), file.encoding).value());
    // The result carries the very bytes now on disk, mark included, and a later read reports the
    // same, so the two can be compared to tell whether the file has changed.
    QCOMPARE(result.bytes, bytesOf(path));
    QCOMPARE(readListFile(path).bytes, result.bytes);
}

namespace {
// The values travel through the table as int, so the column needs no type registered with Qt; the
// test casts them back for its switch.
enum Refused { Fifo, DeviceLink, FifoLink, ReadOnly, ChainToFifo };
}

void TestListFiles::writeRefuses_data()
{
    QTest::addColumn<int>("what");
    QTest::addColumn<int>("fault");
    QTest::newRow("FIFO") << int(Fifo) << int(WriteFault::NotRegularFile);
    QTest::newRow("link to a device") << int(DeviceLink) << int(WriteFault::NotRegularFile);
    QTest::newRow("link to a FIFO") << int(FifoLink) << int(WriteFault::NotRegularFile);
    QTest::newRow("link to a link to a FIFO")
        << int(ChainToFifo) << int(WriteFault::NotRegularFile);
    // Root may open a file of mode 444 for writing, so the refusal has to come from looking at the
    // mode and not from a failed open.
    QTest::newRow("read-only list (mode 444), also for root")
        << int(ReadOnly) << int(WriteFault::ReadOnly);
}

void TestListFiles::writeRefuses()
{
    QFETCH(int, what);
    QFETCH(int, fault);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mv3"));
    const QByteArray pipe = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
    switch (Refused(what)) {
    case Fifo:
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
        break;
    case DeviceLink:
        QVERIFY(QFile::link(deviceIn(dir), path));
        break;
    case FifoLink:
    case ChainToFifo:
        // The two link cases share the pipe and differ in how the list's name leads to it.
        QVERIFY(::mkfifo(pipe.constData(), 0644) == 0);
        if (what == FifoLink) {
            QVERIFY(QFile::link(QFile::decodeName(pipe), path));
        } else {
            // The links hold relative names, a.mv3 to mid to pipe, each resolved from the folder
            // the link is in. Looking one link deep would find another link and not the FIFO.
            QVERIFY(QFile::link(QStringLiteral("pipe"), dir.filePath(QStringLiteral("mid"))));
            QVERIFY(QFile::link(QStringLiteral("mid"), path));
        }
        break;
    case ReadOnly:
        QVERIFY(writeListFile(path, QStringLiteral("#  old"), Encoding::Utf8).ok);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
        break;
    }
    const WriteResult result = writeListFile(path, QStringLiteral("#  new"), Encoding::Utf8);
    // A plain open of a FIFO for writing waits until someone reads from it, and nobody does here,
    // so the kind of file must be found out first or the test would hang.
    QVERIFY(!result.ok);
    QCOMPARE(int(result.fault), fault);
    QVERIFY(!result.error.isEmpty());

    struct stat info = {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &info) == 0);
    // Only the read-only list has its bytes read back: reading a FIFO would wait for a writer, and
    // the zero device has no end.
    if (what == ReadOnly) {
        QCOMPARE(bytesOf(path), QByteArray("#  old\r\n"));
        QCOMPARE(info.st_mode & 0777, mode_t(0444));
    } else {
        // stat follows links, so this looks at what the name leads to: the device or FIFO must
        // still be there and not have been replaced by a regular file.
        QVERIFY(what == DeviceLink ? S_ISCHR(info.st_mode) : S_ISFIFO(info.st_mode));
    }
    // Temporary files are named after the list with a dot and more letters, hence the search for
    // "a.mv3.". QDir::System is needed for FIFOs and devices to be listed at all.
    QVERIFY(!QDir(dir.path())
                 .entryList(QDir::System | QDir::Files | QDir::Hidden)
                 .join(u' ')
                 .contains(QStringLiteral("a.mv3.")));
}

void TestListFiles::writeKeepsOwnerAndHardLinks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mv3"));
    const QByteArray path8 = QFile::encodeName(path);
    QVERIFY(writeListFile(path, QStringLiteral("#  old"), Encoding::Utf8).ok);
    // Mode 0664 lets the group write, a right that the common umask of 022 takes from new files,
    // so it is lost unless the write sets it again.
    QVERIFY(::chmod(path8.constData(), 0664) == 0);
    const bool root = ::geteuid() == 0;
    constexpr uid_t user = 65534; // nobody
    // Only root can give a file away. For other users the owner comparison below still runs, with
    // their own ids on both sides.
    if (root)
        QVERIFY(::chown(path8.constData(), user, user) == 0);
    struct stat before = {};
    QVERIFY(::stat(path8.constData(), &before) == 0);

    QVERIFY(writeListFile(path, QStringLiteral("#  new"), Encoding::Utf8).ok);
    struct stat after = {};
    QVERIFY(::stat(path8.constData(), &after) == 0);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    // The mask 07777 covers the set-id and sticky bits as well as the nine rights.
    QCOMPARE(after.st_mode & 07777, mode_t(0664));

    // A second name for the same file keeps seeing what was written.
    const QString other = dir.filePath(QStringLiteral("shared.mv3"));
    // With two names for one file, renaming a new file over one of them would leave the other with
    // the old text. Such a file has to be written in place, and the link count of 2 below shows
    // that it was.
    QVERIFY(::link(path8.constData(), QFile::encodeName(other).constData()) == 0);
    QVERIFY(writeListFile(path, QStringLiteral("#  both"), Encoding::Utf8).ok);
    QCOMPARE(bytesOf(other), QByteArray("#  both\r\n"));
    QVERIFY(::stat(path8.constData(), &after) == 0);
    QCOMPARE(after.st_nlink, nlink_t(2));
    QCOMPARE(after.st_mode & 07777, mode_t(0664));
    // Shorter than before: cut to the new length, nothing of the old text after it.
    QVERIFY(writeListFile(other, QStringLiteral("#  b"), Encoding::Utf8).ok);
    // Written under one name and read under the other: the file shrinks from 9 bytes to 6.
    QCOMPARE(bytesOf(path), QByteArray("#  b\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestListFiles::newListNameFitsTheFolder_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("check");

    QTemporaryDir probe;
    // The limit is asked for in one temporary directory and used in another; both are made in the
    // same place, so the same limit holds.
    const int longest = longestFileName(probe.path());
    // The file's name and the temporary one beside it, ".mv3" and ".XXXXXX", must fit.
    const int fits = longest - 4 - temporarySuffixLength;
    QTest::newRow("longest name that leaves room for the temporary file")
        << QString(fits, u'N') << int(NameCheck::Accepted);
    QTest::newRow("one more: the file fits, its temporary file does not")
        << QString(fits + 1, u'N') << int(NameCheck::TooLong);
    QTest::newRow("as long as the file system allows a file name")
        << QString(longest - 4, u'N') << int(NameCheck::TooLong);
    // Counted in bytes: each "é" is two of them in UTF-8.
    QTest::newRow("accents count twice") << QString(fits / 2 + 1, u'é') << int(NameCheck::TooLong);
    QTest::newRow("accents that fit") << QString(fits / 2, u'é') << int(NameCheck::Accepted);
    // A sync tool would take such a file for its own and never show it as a list.
    QTest::newRow("a sync tool's temporary name")
        << QStringLiteral("~syncthing~Shop") << int(NameCheck::SyncTemporary);
}

void TestListFiles::newListNameFitsTheFolder()
{
    QFETCH(QString, answer);
    QFETCH(int, check);
    QTemporaryDir dir;
    // The folder as third argument brings in the check on length, as the limit depends on the file
    // system the folder is on.
    QCOMPARE(int(checkNewListName(answer, {defaultEntry()}, dir.path())), check);
    // The limit told to callers must be the one the check uses, or a name within it could be
    // refused.
    QCOMPARE(longestNewListName(dir.path()),
             longestFileName(dir.path()) - 4 - temporarySuffixLength);
    if (check == int(NameCheck::Accepted)) {
        // Accepted means it can be made and written, not only made.
        const QString path = dir.filePath(fileOfName(answer));
        QCOMPARE(createListFile(path).status, CreateResult::Created);
        const WriteResult result = writeListFile(path, QStringLiteral("#  a"), Encoding::Utf8);
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY(writeListFile(path, QStringLiteral("#  b"), Encoding::Utf8).ok);
    }
}

void TestListFiles::entriesMapToTheirOwnFiles()
{
    QTemporaryDir dir;
    // Two names differ in letter case alone, so this test needs a file system that tells case
    // apart. Each file holds its own name, which later shows which one was really read.
    for (const char *name : {"shop.MV3", "MOLVANE3.MV3", "abc.mv3", "Abc.mv3"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("#  in ") + name);
    }
    FileList files;
    files.setPath(dir.path());
    files.refresh();
    const QStringList entries = catalogueEntries(files.files());
    QCOMPARE(entries, (QStringList{defaultEntry(), QStringLiteral("Abc"), QStringLiteral("abc"),
                                   QStringLiteral("shop")}));

    // An entry leads back to the file's real spelling, ".MV3" included, and the default entry to
    // the default file as it is spelled in this folder. An entry without a file gets its name with
    // ".mv3".
    QCOMPARE(files.fileOfEntry(QStringLiteral("shop")), QStringLiteral("shop.MV3"));
    QCOMPARE(files.fileOfEntry(defaultEntry()), QStringLiteral("MOLVANE3.MV3"));
    QCOMPARE(files.fileOfEntry(QStringLiteral("abc")), QStringLiteral("abc.mv3"));
    QCOMPARE(files.fileOfEntry(QStringLiteral("Abc")), QStringLiteral("Abc.mv3"));
    QCOMPARE(files.fileOfEntry(QStringLiteral("new")), QStringLiteral("new.mv3"));
    // Each file is read and written under its own name: no second file beside it.
    const QString shop = dir.filePath(files.fileOfEntry(QStringLiteral("shop")));
    QCOMPARE(loadedText(readListFile(shop).lines).text, QStringLiteral("#  in shop.MV3"));
    QVERIFY(writeListFile(shop, QStringLiteral("#  more"), Encoding::Utf8).ok);
    files.refresh();
    // Still four files: writing to "shop.mv3" in place of "shop.MV3" would have made a fifth.
    QCOMPARE(files.files().size(), 4);

    QCOMPARE(entryIndexOf(entries, QStringLiteral("abc.mv3")), 2);
    QCOMPARE(entryIndexOf(entries, QStringLiteral("Abc.mv3")), 1);
    // An exact match goes first, so abc and Abc each find their own entry. ABC has none and takes
    // the first one that is equal without regard to case, Abc at 1.
    QCOMPARE(entryIndexOf(entries, QStringLiteral("ABC.mv3")), 1);
    QCOMPARE(entryIndexOf(entries, QStringLiteral("shop.MV3")), 3);
}

void TestListFiles::nameThatIsNotUtf8()
{
    QTemporaryDir dir;
    // "caf" and a Latin-1 "é", as an older system may have named it.
    const QByteArray name = "caf\xE9.mv3";
    const QByteArray native = QFile::encodeName(dir.path()) + '/' + name;
    {
        // The file is made with the system call because its name is given as raw bytes; QFile
        // would take a QString and encode it.
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "#  old\r\n", 8), ssize_t(8));
        ::close(fd);
    }
    FileList files;
    files.setPath(dir.path());
    files.refresh();
    QCOMPARE(files.files().size(), 1);
    const QString fileName = files.files().first();
    // The QString stands for the file name inside the program, and nativeName must give back the
    // exact bytes, or the file could be listed but not opened.
    QCOMPARE(nativeName(fileName), name);
    QCOMPARE(catalogueEntries(files.files()).size(), 2);

    // The whole way round: file to entry name, back to the file, then to a path that can be read
    // and written.
    const QString path = dir.filePath(files.fileOfEntry(nameOfFile(fileName)));
    QCOMPARE(loadedText(readListFile(path).lines).text, QStringLiteral("#  old"));
    QVERIFY(writeListFile(path, QStringLiteral("#  new"), Encoding::Utf8).ok);
    files.refresh();
    // The write went to the same file: a name encoded as UTF-8 would have put a second one beside
    // it.
    QCOMPARE(files.files(), QStringList{fileName});
    // readListFile is used here and not bytesOf, whose QFile turns a QString into a file name by
    // its own rule.
    QCOMPARE(readListFile(path).bytes, QByteArray("#  new\r\n"));
    // What removeListFile returns tests as false when the removal worked, which the empty folder
    // below confirms.
    QVERIFY(!removeListFile(path));
    files.refresh();
    QVERIFY(files.files().isEmpty());

    // Names that are UTF-8 are left as they are, and so are their bytes.
    for (const QString &text : {QString::fromUtf8("ação ✓ \U0001F600"), QStringLiteral("a")})
        QCOMPARE(nameFromNative(nativeName(text)), text);
    // Three ways of not being UTF-8: C3 without its second byte, FF, which does not occur in it,
    // and a three-byte sequence cut after two. The bytes must survive the way there and back.
    QCOMPARE(nativeName(nameFromNative("\xC3\x28\xFF\xE2\x82")),
             QByteArray("\xC3\x28\xFF\xE2\x82"));
}

void TestListFiles::canHoldLists_data()
{
    QTest::addColumn<QString>("under"); // the folder, below a temporary directory
    QTest::addColumn<int>("mode");      // of the temporary directory, for a process not root
    QTest::addColumn<bool>("holds");
    QTest::newRow("writable folder") << "" << 0700 << true;
    // Neither a nor b exists, so the answer depends on the nearest folder that does; in the last
    // row that one is read-only.
    QTest::newRow("missing folder that can be made") << "a/b" << 0700 << true;
    QTest::newRow("a file, not a folder") << "file" << 0700 << false;
    QTest::newRow("below a file") << "file/x" << 0700 << false;
    QTest::newRow("read-only folder") << "" << 0500 << false;
    QTest::newRow("missing below a read-only folder") << "a" << 0500 << false;
}

void TestListFiles::canHoldLists()
{
    QFETCH(QString, under);
    QFETCH(int, mode);
    QFETCH(bool, holds);
    QTemporaryDir dir;
    // The file is made for all the rows, and before the mode is set, as a read-only folder would
    // refuse it.
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString folder = under.isEmpty() ? dir.path() : dir.filePath(under);
    const QByteArray top = QFile::encodeName(dir.path());
    QVERIFY(::chmod(top.constData(), mode_t(mode)) == 0);
    // Root writes into any folder, so the check runs in a child that gave its rights up.
    const int answer = withoutRootRights(top, [&] {
        QString reason;
        const bool result = lists::canHoldLists(folder, &reason);
        // A match with the expected answer is not enough: a refusal must also give its reason.
        // When the folder can hold lists, the reason is not looked at.
        return result == holds && (result || !reason.isEmpty()) ? 0 : 1;
    });
    ::chmod(top.constData(), 0700);
    // Compared only after the mode is back at 0700, since a failing QCOMPARE returns and the
    // directory must be writable to be removed.
    QCOMPARE(answer, 0);
}

// These tests get a QCoreApplication but no window system, so they also run where there is no
// display.
QTEST_GUILESS_MAIN(TestListFiles)
#include "tst_listfiles.moc"
