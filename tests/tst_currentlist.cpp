// The current list with no window: what each operation reads, writes and keeps.

#include "lists/currentlist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lists;
using namespace Qt::StringLiterals;

namespace {

// A name other than Molvane3.mv3 matters here: loadThenWrite expects an empty list without a file
// to need writing, and missingFileWritten expects the opposite for that default name.
const QString listName = u"Shop.mv3"_s;

// Replaces whatever the file held, since WriteOnly truncates it. The bytes are on disk once this
// returns, because the QFile closes as it goes out of scope, so a test may call this again after a
// load to change the list behind the object's back.
void put(const QTemporaryDir &dir, const QByteArray &bytes)
{
    QFile file(dir.filePath(listName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The marker text keeps a file that cannot be opened from comparing equal to an empty one.
QByteArray onDisk(const QTemporaryDir &dir)
{
    QFile file(dir.filePath(listName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Drives CurrentList straight against real files, each test in a temporary folder of its own, so
// no state passes between tests or rows. The usual path is to put bytes on disk, build a
// CurrentList on the folder, give it the file name, load, run one operation, and then compare both
// what the object remembers and what the disk holds. The name is set before the load throughout,
// and tests with a _data partner run once for each of its rows.
class TestCurrentList : public QObject
{
    Q_OBJECT

private slots:
    void loadThenWrite_data();
    void loadThenWrite();
    void missingFileWritten_data();
    void missingFileWritten();
    void recover_data();
    void recover();
    void remove_data();
    void remove();
    void createLeavesTheCurrentList();
    void keepOutsideVersion();
    void keptVersionIsNoWiderThanItsSource_data();
    void keptVersionIsNoWiderThanItsSource();
    void shownNeverWritten_data();
    void shownNeverWritten();
    void replacedListIsNotWrittenThrough_data();
    void replacedListIsNotWrittenThrough();
};

void TestCurrentList::loadThenWrite_data()
{
    QTest::addColumn<QByteArray>("stored"); // empty: no file at all
    QTest::addColumn<QString>("loadedText");
    QTest::addColumn<int>("counter");
    QTest::addColumn<Encoding>("loadedEncoding");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("writtenBytes");

    // The counter counts the dropped line too: three lines are stored, two are kept in the text,
    // and 3 is expected.
    QTest::newRow("UTF-8 list, short lines dropped")
        << QByteArray("#  milk\r\n \r\n#  bread\r\n") << u"#  milk\r\n#  bread"_s << 3
        << Encoding::Utf8 << u"#  milk"_s << QByteArray("#  milk\r\n");
    // Empty bytes make the test skip put(), so the load finds nothing; the counter is still 1, not
    // 0.
    QTest::newRow("no file loads as an empty list and is written new")
        << QByteArray() << QString() << 1 << Encoding::Utf8 << u"#  tea"_s
        << QByteArray("#  tea\r\n");
    // The byte E9 followed by CR is not valid UTF-8, which is what sets this list apart. Writing
    // must then give ã as the single byte E3.
    QTest::newRow("Windows-1252 list keeps its encoding")
        << QByteArray("#  caf\xe9\r\n") << u"#  café"_s << 1 << Encoding::Windows1252 << u"#  pão"_s
        << QByteArray("#  p\xe3o\r\n");
    // U+4E2D has no place in Windows-1252, so the expected bytes are its UTF-8 form, E4 B8 AD.
    QTest::newRow("Windows-1252 list turns UTF-8 for a text that does not fit")
        << QByteArray("#  caf\xe9\r\n") << u"#  café"_s << 1 << Encoding::Windows1252
        << u"#  \u4e2d"_s << QByteArray("#  \xe4\xb8\xad\r\n");
    // The text in memory uses CR LF even for an LF file; the file's own line end comes back only
    // in the written bytes.
    QTest::newRow("LF list keeps LF")
        << QByteArray("#  milk\n#  bread\n") << u"#  milk\r\n#  bread"_s << 2 << Encoding::Utf8
        << u"#  milk\r\n#  bread\r\n#  tea"_s << QByteArray("#  milk\n#  bread\n#  tea\n");
    QTest::newRow("LF inside a line of a CR LF list stays in it")
        << QByteArray("#  milk\nfrom the farm\r\n") << u"#  milk\nfrom the farm"_s << 1
        << Encoding::Utf8 << u"#  milk\nfrom the farm\r\n#  tea"_s
        << QByteArray("#  milk\nfrom the farm\r\n#  tea\r\n");
    // There is no line end to go by here, so CR LF is expected, after the last line as well.
    QTest::newRow("a list of one line without its end is written CR LF")
        << QByteArray("#  milk") << u"#  milk"_s << 1 << Encoding::Utf8 << u"#  milk\r\n#  tea"_s
        << QByteArray("#  milk\r\n#  tea\r\n");
    // The lengths are given because the bytes hold NULs, at which a plain C string would end.
    // Seven characters of two bytes make the 14 read; six more for the added line make the 26
    // written.
    QTest::newRow("UTF-16 LE without a mark stays so")
        << QByteArray("#\0 \0 \0m\0\xe9\0\r\0\n\0", 14) << u"#  m\u00e9"_s << 1
        << Encoding::Utf16LEBare << u"#  m\u00e9\r\n#  \u4e2d"_s
        << QByteArray("#\0 \0 \0m\0\xe9\0\r\0\n\0#\0 \0 \0\x2d\x4e\r\0\n\0", 26);
    // U+4E00 is stored as 00 4E, so its zero byte follows the zero high byte of the space before
    // it. Zeros then fall on both even and odd places, and the order of the bytes must still be
    // found.
    QTest::newRow("UTF-16 LE without a mark, with a character whose low byte is NUL")
        << QByteArray("#\0 \0 \0\0\x4e\r\0\n\0", 12) << u"#  \u4e00"_s << 1 << Encoding::Utf16LEBare
        << u"#  \u4e00\r\n#  \u3000"_s
        << QByteArray("#\0 \0 \0\0\x4e\r\0\n\0#\0 \0 \0\0\x30\r\0\n\0", 24);
    // The CR LF between the two lines of the written text goes out as 00 0A alone: five characters
    // for each line, 20 bytes in all.
    QTest::newRow("UTF-16 BE without a mark, LF, stays so")
        << QByteArray("\0#\0 \0 \0m\0\n", 10) << u"#  m"_s << 1 << Encoding::Utf16BEBare
        << u"#  m\r\n#  t"_s << QByteArray("\0#\0 \0 \0m\0\n\0#\0 \0 \0t\0\n", 20);
}

void TestCurrentList::loadThenWrite()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, loadedText);
    QFETCH(int, counter);
    QFETCH(Encoding, loadedEncoding);
    QFETCH(QString, written);
    QFETCH(QByteArray, writtenBytes);

    QTemporaryDir dir;
    if (!stored.isEmpty())
        put(dir, stored);
    CurrentList list(dir.path());
    list.setFileName(listName);

    const LoadedText loaded = list.load(listName);
    QCOMPARE(loaded.text, loadedText);
    QCOMPARE(loaded.counter, counter);
    QCOMPARE(list.text(), loadedText);
    QCOMPARE(list.encoding(), loadedEncoding);
    // These are the raw bytes of the file, with dropped lines and line ends still in them, unlike
    // the text.
    QCOMPARE(list.bytes(), stored);
    QCOMPARE(list.fileExists(), !stored.isEmpty());
    // Shown as loaded, a list is written only where it has no file yet.
    QCOMPARE(list.needsWrite(loadedText), stored.isEmpty());
    QVERIFY(list.needsWrite(loadedText + u"\r\n#  more"_s));

    // A write must also move the remembered state on: the text stays as passed in, while the bytes
    // include the final line end added on disk. If either lagged behind, needsWrite would ask for
    // the same text again.
    const WriteResult result = list.write(written);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(list.text(), written);
    QCOMPARE(onDisk(dir), writtenBytes);
    QCOMPARE(list.bytes(), writtenBytes);
    QVERIFY(list.fileExists());
    QVERIFY(!list.needsWrite(written));
}

void TestCurrentList::missingFileWritten_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("written");
    // A list opened elsewhere, or a folder only looked at, leaves no default list behind.
    QTest::newRow("default list, empty") << u"Molvane3.mv3"_s << QString() << false;
    // The default list is recognised whatever the case of its letters.
    QTest::newRow("default list, in other letters, empty")
        << u"molvane3.MV3"_s << QString() << false;
    QTest::newRow("default list, an item put in") << u"Molvane3.mv3"_s << u"#  a"_s << true;
    // Only a text of no characters at all counts as empty; a bare line end is already something to
    // write.
    QTest::newRow("default list, a blank line put in") << u"Molvane3.mv3"_s << u"\r\n"_s << true;
    QTest::newRow("another list, empty") << listName << QString() << true;
}

void TestCurrentList::missingFileWritten()
{
    QFETCH(QString, fileName);
    QFETCH(QString, shown);
    QFETCH(bool, written);
    QTemporaryDir dir;
    CurrentList list(dir.path());
    list.setFileName(fileName);
    // No row puts a file in the folder, so this load always finds the list missing.
    list.load(fileName);
    QCOMPARE(list.needsWrite(shown), written);
}

void TestCurrentList::recover_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("recoveredText");
    QTest::addColumn<int>("counter");
    QTest::addColumn<bool>("replaces");

    QTest::newRow("every line, short ones too")
        << QByteArray("#  milk\r\n \r\n#  bread\r\n") << u"#  milk\r\n \r\n#  bread"_s << 3 << true;
    // The limit applies to the text without its final line end: "#  tea" has six characters,
    // though the file has eight bytes. "#  bread" in the next row has exactly eight.
    QTest::newRow("under eight characters replaces nothing")
        << QByteArray("#  tea\r\n") << u"#  tea"_s << 1 << false;
    QTest::newRow("eight characters replace")
        << QByteArray("#  bread") << u"#  bread"_s << 1 << true;
}

void TestCurrentList::recover()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, recoveredText);
    QFETCH(int, counter);
    QFETCH(bool, replaces);

    QTemporaryDir dir;
    // Windows-1252 is loaded first so that the encoding shows afterwards which version the object
    // holds: the recovered rows are all UTF-8.
    put(dir, QByteArray("#  caf\xe9 au lait\r\n"));
    CurrentList list(dir.path());
    list.setFileName(listName);
    list.load(listName);
    // Changed after the load, so recover() passes only if it reads the disk again.
    put(dir, stored);

    const CurrentList::Recovered recovered = list.recover();
    QCOMPARE(recovered.loaded.text, recoveredText);
    QCOMPARE(recovered.loaded.counter, counter);
    QCOMPARE(recovered.replaces, replaces);
    // The text is taken over even when replaces is false; only the encoding and the bytes depend
    // on it.
    QCOMPARE(list.text(), recoveredText);
    // A text that replaces nothing leaves the encoding and the bytes of the shown one.
    QCOMPARE(list.encoding(), replaces ? Encoding::Utf8 : Encoding::Windows1252);
    QCOMPARE(list.bytes(), replaces ? stored : QByteArray("#  caf\xe9 au lait\r\n"));
}

void TestCurrentList::remove_data()
{
    QTest::addColumn<QString>("onDisk"); // file, nothing, or a folder of the list's name
    QTest::addColumn<bool>("ok");

    QTest::newRow("file removed") << u"file"_s << true;
    QTest::newRow("missing file is no failure") << u"nothing"_s << true;
    QTest::newRow("a folder cannot be removed") << u"folder"_s << false;
}

void TestCurrentList::remove()
{
    QFETCH(QString, onDisk);
    QFETCH(bool, ok);

    QTemporaryDir dir;
    if (onDisk == u"file")
        put(dir, QByteArray("#  milk\r\n"));
    else if (onDisk == u"folder")
        QVERIFY(QDir(dir.path()).mkdir(listName));
    CurrentList list(dir.path());
    list.setFileName(listName);

    const CurrentList::RemoveResult removed = list.remove();
    QCOMPARE(removed.ok, ok);
    QCOMPARE(removed.error.isEmpty(), ok);
    // A successful removal, a missing file included, leaves no current list. After a failure the
    // name stays, so the list is still the current one.
    QCOMPARE(list.fileName(), ok ? QString() : listName);
    QCOMPARE(QFileInfo::exists(dir.filePath(listName)), onDisk == u"folder");
}

void TestCurrentList::createLeavesTheCurrentList()
{
    QTemporaryDir dir;
    put(dir, QByteArray("#  milk\r\n"));
    CurrentList list(dir.path());
    list.setFileName(listName);
    list.load(listName);

    QCOMPARE(list.create(u"New.mv3"_s).status, CreateResult::Created);
    QCOMPARE(list.create(listName).status, CreateResult::Exists);
    QCOMPARE(list.fileName(), listName);
    QCOMPARE(list.text(), u"#  milk"_s);
    QVERIFY(QFileInfo(dir.filePath(u"New.mv3"_s)).isFile());
}

void TestCurrentList::keepOutsideVersion()
{
    QTemporaryDir dir;
    put(dir, QByteArray("#  milk\r\n"));
    CurrentList list(dir.path());
    list.setFileName(listName);
    list.load(listName);
    // A fixed time makes the file name predictable: 10:15:00 becomes 10-15-00 in it.
    const QDateTime when(QDate(2026, 12, 22), QTime(10, 15, 0));
    // Taken already, in another letter case: the next name is used, that file left alone.
    QFile taken(dir.filePath(u"shop (outside 2026-12-22 10-15-00).MV3"_s));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    // Bytes no list rule would keep as they are: a lone CR, Latin-1, no final line end.
    const QByteArray outside("#  eggs\r#  caf\xe9", 15);

    const CurrentList::KeptVersion kept = list.keepOutsideVersion(u"Shop"_s, outside, when);
    QVERIFY2(kept.ok, qPrintable(kept.error));
    QCOMPARE(kept.fileName, u"Shop (outside 2026-12-22 10-15-00) 2.mv3"_s);
    QFile file(dir.filePath(kept.fileName));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), outside);
    QCOMPARE(taken.size(), 0);
    QCOMPARE(list.fileName(), listName);
    QCOMPARE(onDisk(dir), QByteArray("#  milk\r\n"));

    // The folder "gone" is never made, so no name in it can be created and the failure has to
    // carry a message.
    CurrentList nowhere(dir.filePath(u"gone"_s));
    const CurrentList::KeptVersion failed = nowhere.keepOutsideVersion(u"Shop"_s, outside, when);
    QVERIFY(!failed.ok);
    QVERIFY(!failed.error.isEmpty());
}

// The expected mode is the source's without executable bits and without the bits the umask takes
// away: 0666 with umask 022 gives 0644, and 0755 with umask 0 gives 0644 as well.
void TestCurrentList::keptVersionIsNoWiderThanItsSource_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("kept");
    QTest::newRow("private list, private copy") << 0600 << 022 << 0600;
    QTest::newRow("shared list, as shared as the umask lets") << 0666 << 022 << 0644;
    QTest::newRow("group list, group copy") << 0660 << 002 << 0660;
    QTest::newRow("executable bit is no part of a list") << 0755 << 0 << 0644;
}

void TestCurrentList::keptVersionIsNoWiderThanItsSource()
{
    QFETCH(int, source);
    QFETCH(int, umask);
    QFETCH(int, kept);
    QTemporaryDir dir;
    put(dir, QByteArray("#  milk\r\n"));
    // Set by chmod after the file exists, because the mode given at creation would itself be cut
    // by the umask of whoever runs the test.
    QVERIFY(::chmod(QFile::encodeName(dir.filePath(listName)).constData(), mode_t(source)) == 0);
    CurrentList list(dir.path());
    list.setFileName(listName);
    list.load(listName);
    // The umask belongs to the whole process, so it is put back before the first check that could
    // leave the function early. The :: is needed because the fetched variable hides the function's
    // name.
    const mode_t before = ::umask(mode_t(umask));
    const CurrentList::KeptVersion version = list.keepOutsideVersion(
        u"Shop"_s, QByteArray("#  eggs\r\n"), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    ::umask(before);
    QVERIFY2(version.ok, qPrintable(version.error));
    struct stat info = {};
    QVERIFY(::stat(QFile::encodeName(dir.filePath(version.fileName)).constData(), &info) == 0);
    QCOMPARE(int(info.st_mode & 07777), kept);
}

void TestCurrentList::shownNeverWritten_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("link"); // empty: the list is the file itself
    QTest::addColumn<Unwritable>("reason");
    QTest::newRow("NUL bytes: no text file")
        << QByteArray("#  a\r\n\0\0\0\1#  b\r\n", 14) << QString() << Unwritable::HoldsNul;
    // In UTF-16 the zero after # is only its high byte; the pair 00 00 behind it is the NUL
    // character that makes the list unwritable.
    QTest::newRow("UTF-16 with its mark and a NUL character")
        << QByteArray("\xff\xfe#\0\0\0\r\0\n\0", 10) << QString() << Unwritable::HoldsNul;
    QTest::newRow("a link to a FIFO") << QByteArray() << u"fifo"_s << Unwritable::NotRegularFile;
    QTest::newRow("a link to a folder")
        << QByteArray() << u"folder"_s << Unwritable::NotRegularFile;
}

void TestCurrentList::shownNeverWritten()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, link);
    QFETCH(Unwritable, reason);
    QTemporaryDir dir;
    if (link.isEmpty()) {
        put(dir, stored);
    } else {
        const QByteArray target = QFile::encodeName(dir.filePath(link));
        if (link == u"fifo"_s)
            QCOMPARE(::mkfifo(target.constData(), 0600), 0);
        else
            QVERIFY(QDir(dir.path()).mkdir(link));
        // The target is a bare name, which the system resolves from the link's own folder.
        QVERIFY(QFile::link(link, dir.filePath(listName)));
    }
    // Opening a FIFO or a device is already doing something to it: none may be opened.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    // The watch follows the link, so it sits on the FIFO or folder itself. It is added after
    // put(), whose own opening would otherwise be counted.
    QVERIFY(
        ::inotify_add_watch(watch, QFile::encodeName(dir.filePath(listName)).constData(), IN_OPEN)
        >= 0);
    CurrentList list(dir.path());
    list.setFileName(listName);
    list.load(listName);
    list.recover();
    char events[4096];
    // Read before onDisk() opens the file below. With IN_NONBLOCK the read fails at once when
    // nothing was opened, instead of waiting for ever.
    const ssize_t got = ::read(watch, events, sizeof events);
    ::close(watch);
    // The plain files must show an opening, which also proves that the watch works; the links must
    // show none.
    QCOMPARE(got > 0, link.isEmpty());
    QCOMPARE(list.unwritable(), reason);
    QCOMPARE(list.bytes(), stored);
    const WriteResult result = list.write(list.text() + u"\r\n#  more"_s);
    QVERIFY(!result.ok);
    QCOMPARE(result.fault, WriteFault::Unwritable);
    if (link.isEmpty())
        QCOMPARE(onDisk(dir), stored);
    else
        QVERIFY(QFileInfo(dir.filePath(listName)).isSymLink());
}

void TestCurrentList::replacedListIsNotWrittenThrough_data()
{
    QTest::addColumn<bool>("byLink"); // else by a hard link to the other file
    QTest::newRow("a link in the list's place") << true;
    QTest::newRow("another name of another file in its place") << false;
}

void TestCurrentList::replacedListIsNotWrittenThrough()
{
    QFETCH(bool, byLink);
    QTemporaryDir dir;
    put(dir, QByteArray("#  milk\r\n"));
    // Differs from the 0600 of the other file, so the mode found at the end tells which of the two
    // the new file took it from.
    QVERIFY(::chmod(QFile::encodeName(dir.filePath(listName)).constData(), 0640) == 0);
    const QString other = dir.filePath(u"private"_s);
    {
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("secret\n");
    }
    QVERIFY(::chmod(QFile::encodeName(other).constData(), 0600) == 0);
    CurrentList list(dir.path());
    list.setFileName(listName);
    list.load(listName);

    // From here the list's name leads to the other file, while the object still remembers the list
    // it loaded.
    QVERIFY(QFile::remove(dir.filePath(listName)));
    if (byLink)
        QVERIFY(QFile::link(other, dir.filePath(listName)));
    else
        QCOMPARE(::link(QFile::encodeName(other).constData(),
                        QFile::encodeName(dir.filePath(listName)).constData()),
                 0);
    const WriteResult result = list.write(u"#  milk\r\n#  tea"_s);
    QVERIFY2(result.ok, qPrintable(result.error));
    QFile file(other);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("secret\n"));
    const QFileInfo written(dir.filePath(listName));
    QVERIFY(!written.isSymLink());
    QCOMPARE(onDisk(dir), QByteArray("#  milk\r\n#  tea\r\n"));
    struct stat info = {};
    QVERIFY(::stat(QFile::encodeName(dir.filePath(listName)).constData(), &info) == 0);
    // The mode is that of the loaded list, although the file at its name just before the write had
    // 0600.
    QCOMPARE(int(info.st_mode & 07777), 0640);
    // One link means a file of its own; writing through the hard link would have left 2.
    QCOMPARE(int(info.st_nlink), 1);
}

QTEST_GUILESS_MAIN(TestCurrentList)
#include "tst_currentlist.moc"
