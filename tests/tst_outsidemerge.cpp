// A round of merging another program's changes, as made off the window's thread: what it reads
// of the list's file, held open across the window's write, and what it merges.

#include "lists/filemerge.h"
#include "lists/outsidemerge.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using lists::HeldFile;
using lists::OutsideMerge;

namespace {

// Items separated by '|', each written as a line ending in CR LF.
QByteArray items(const char *list)
{
    // An empty list still yields one line, "#  " with its line end, because split gives back a
    // single empty item. An empty file is therefore written as QByteArray(), not items("").
    QByteArray bytes;
    for (const QByteArray &item : QByteArray(list).split('|'))
        bytes += "#  " + item + "\r\n";
    return bytes;
}

// The same as the window holds them.
QString shown(const char *list)
{
    // Text in the window has no line end after its last line, while the file has one, so the last
    // CR LF is cut: "milk|tea" becomes "#  milk\r\n#  tea".
    return QString::fromUtf8(items(list)).chopped(2);
}

// Writes in place: the path goes on naming the same file, so a handle opened on it earlier sees
// the new bytes.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is closed as the helper returns, so the bytes are on disk before the caller reads
    // the path.
    QCOMPARE(file.write(bytes), bytes.size());
}

// Puts a different file under the same name. A handle opened before the rename stays on the old
// file, which is what sets this apart from write().
void replace(const QString &path, const QByteArray &bytes)
{
    write(path + QStringLiteral(".new"), bytes);
    // The C rename takes the place of an existing file, where QFile::rename would refuse to.
    QVERIFY(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                     QFile::encodeName(path).constData())
            == 0);
}

// Goes through the data table as an int and is cast back in fileAsRead().
enum class Since { Nothing, Replaced, WrittenInPlace, Removed };

} // namespace

// Most tests call OutsideMerge::run directly, so a round is over when the call returns and its
// Result can be checked field by field. madeOnAThread and intoAListLeft build an object instead,
// wait for its done signal and then take the result. Each test works on a list in a temporary
// directory of its own, so rows share no files.
class TestOutsideMerge : public QObject
{
    Q_OBJECT

private slots:
    void firstRound_data();
    void firstRound();
    void laterRound_data();
    void laterRound();
    void fileAsRead_data();
    void fileAsRead();
    void madeOnAThread();
    void intoAListLeft_data();
    void intoAListLeft();
    void writtenAsItsText_data();
    void writtenAsItsText();
};

// The window last read "milk|tea" and added bread; the watcher told of another version.
void TestOutsideMerge::firstRound_data()
{
    QTest::addColumn<QByteArray>("told");
    QTest::addColumn<QByteArray>("onDisk"); // as the round reads the file
    QTest::addColumn<QString>("merged");
    QTest::newRow("the version told")
        << items("eggs|milk|tea") << items("eggs|milk|tea") << shown("eggs|milk|tea|bread");
    // Bread and jam were both added after tea, one on each side. Both stay, the window's line
    // first.
    QTest::newRow("a newer one written since: the newest merged")
        << items("eggs|milk|tea") << items("eggs|milk|tea|jam") << shown("eggs|milk|tea|bread|jam");
    // The empty file stands for one caught between truncation and writing. Its emptiness must not
    // be merged as the removal of all items.
    QTest::newRow("one being written: the version told")
        << items("eggs|milk|tea") << QByteArray() << shown("eggs|milk|tea|bread");
}

void TestOutsideMerge::firstRound()
{
    QFETCH(QByteArray, told);
    QFETCH(QByteArray, onDisk);
    QFETCH(QString, merged);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Shop.mv3"));
    write(path, onDisk);
    const QByteArray known = items("milk|tea");
    // No held file and no bytes read from one are passed, which makes this a first round: the
    // changes can come just from the version told and from the file at the path.
    const OutsideMerge::Result round = OutsideMerge::run({path,
                                                          known,
                                                          {{known, told}},
                                                          shown("milk|tea|bread"),
                                                          lists::Encoding::Utf8,
                                                          lists::LineEnd::CrLf,
                                                          {},
                                                          {},
                                                          {},
                                                          true});
    QCOMPARE(round.merge.text, merged);
    QCOMPARE(round.merge.taken, 1);
    // The version told and a newer one on disk count as one change, from the known bytes to the
    // newest, not as two in a row.
    QCOMPARE(round.changes.size(), 1);
    QCOMPARE(round.changes.first().base, known);
    // The file read stays open after the round, so that a later round can look for writes that
    // reached it after it was replaced.
    QVERIFY(round.held && round.held->isOpen());
    // An empty file gives no read value, so the caller can tell that the version told was used.
    QCOMPARE(round.read.has_value(), !onDisk.isEmpty());
    // Written there, as the window would have: the file holds the merge now.
    QVERIFY(round.written && round.written->ok);
    QCOMPARE(lists::readListFile(path).bytes, round.written->bytes);
    QCOMPARE(lists::loadedText(lists::readListFile(path).lines).text, merged);
    QVERIFY(round.shown);
    QCOMPARE(round.shown->text, merged);
}

// The window wrote the merge over the file the round before held; did the other program write
// to that file meanwhile?
void TestOutsideMerge::laterRound_data()
{
    QTest::addColumn<bool>("written"); // into the held file, after it was read
    QTest::newRow("nothing since: the merge is over") << false;
    QTest::newRow("written since: merged as a change of its own") << true;
}

void TestOutsideMerge::laterRound()
{
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Shop.mv3"));
    const QByteArray theirs = items("eggs|milk|tea");
    write(path, theirs);
    // Must be opened before replace() below: the handle then keeps to the other program's file
    // when the path comes to name the window's.
    auto held = std::make_shared<HeldFile>(path);
    QCOMPARE(held->read(), theirs);
    // Has to come before replace() too. At this point the path still names the held file, so jam
    // lands there and not in the window's file.
    if (written)
        write(path, items("eggs|milk|tea|jam"));
    // The window's write puts another file in its place.
    const QByteArray ours = items("eggs|milk|tea|bread");
    replace(path, ours);

    // The list of changes is empty and the known bytes are what the path holds, so a change can be
    // found just by comparing the held file with the bytes read from it before.
    const OutsideMerge::Result round = OutsideMerge::run({path,
                                                          ours,
                                                          {},
                                                          shown("eggs|milk|tea|bread"),
                                                          lists::Encoding::Utf8,
                                                          lists::LineEnd::CrLf,
                                                          held,
                                                          theirs,
                                                          {},
                                                          true});
    if (!written) {
        QVERIFY(round.changes.isEmpty());
        return;
    }
    QCOMPARE(round.changes.size(), 1);
    // The base is what the held file had when read, not the window's version. Against theirs, the
    // change is "jam added"; against ours, the missing bread would look like an item removed.
    QCOMPARE(round.changes.first().base, theirs);
    QCOMPARE(round.merge.text, shown("eggs|milk|tea|bread|jam"));
}

void TestOutsideMerge::fileAsRead_data()
{
    QTest::addColumn<int>("since");
    QTest::addColumn<bool>("asRead");
    QTest::newRow("nothing since") << int(Since::Nothing) << true;
    // The new file has the same bytes, "milk", so equal content is not enough: it has to be the
    // same file.
    QTest::newRow("another file put in its place") << int(Since::Replaced) << false;
    QTest::newRow("written in place") << int(Since::WrittenInPlace) << false;
    QTest::newRow("removed") << int(Since::Removed) << false;
}

void TestOutsideMerge::fileAsRead()
{
    QFETCH(int, since);
    QFETCH(bool, asRead);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Shop.mv3"));
    write(path, items("milk"));
    HeldFile held(path);
    // The read comes first because isAsRead() judges the path against what was read here.
    QVERIFY(held.read());
    switch (Since(since)) {
    case Since::Nothing:
        break;
    case Since::Replaced:
        replace(path, items("milk"));
        break;
    case Since::WrittenInPlace:
        // The list grows from 9 bytes to 17, so the versions differ in length as well and the row
        // doesn't hang on the clock's precision.
        write(path, items("milk|tea"));
        break;
    case Since::Removed:
        QVERIFY(QFile::remove(path));
        break;
    }
    QCOMPARE(held.isAsRead(path), asRead);
}

void TestOutsideMerge::madeOnAThread()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Shop.mv3"));
    const QByteArray theirs = items("eggs|milk");
    write(path, theirs);
    const QByteArray known = items("milk");
    // Constructing the object is all it takes to have the round made; nothing else here starts it.
    OutsideMerge merge({path,
                        known,
                        {{known, theirs}},
                        shown("milk|bread"),
                        lists::Encoding::Utf8,
                        lists::LineEnd::CrLf,
                        {},
                        {},
                        {},
                        true});
    QSignalSpy done(&merge, &OutsideMerge::done);
    // The wait runs this thread's event loop for up to 30 seconds and ends as soon as done has
    // arrived. The result is taken after that.
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 30000);
    QCOMPARE(merge.take().merge.text, shown("eggs|milk|bread"));
}

// The window wrote "milk|bread" and left the list before another program's change reached it.
void TestOutsideMerge::intoAListLeft_data()
{
    QTest::addColumn<QString>("file"); // "writable", "read-only" or "gone"
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("failed");
    // The other program's change is eggs put before milk. Applied to a file that has gained bread
    // since, it gives eggs, milk, bread.
    QTest::newRow("merged") << QStringLiteral("writable") << items("eggs|milk|bread") << false;
    QTest::newRow("read-only: said, left as it is")
        << QStringLiteral("read-only") << items("milk|bread") << true;
    // A deleted list is no error, and the merge must not bring the file back.
    QTest::newRow("deleted since: not made again")
        << QStringLiteral("gone") << QByteArray() << false;
}

void TestOutsideMerge::intoAListLeft()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, after);
    QFETCH(bool, failed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Shop.mv3"));
    write(path, items("milk|bread"));
    if (file == u"read-only")
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    if (file == u"gone")
        QVERIFY(QFile::remove(path));

    // No window text is passed, as no window holds the list: the change, a pair of base and new
    // bytes, is merged into what the file itself holds.
    lists::FileMerge merge(path, {{items("milk"), items("eggs|milk")}}, 8);
    QSignalSpy done(&merge, &lists::FileMerge::done);
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 30000);
    const lists::FileMerge::Result result = merge.take();
    QCOMPARE(result.error.has_value(), failed);
    // Nothing is left over in any row, the failed one included.
    QVERIFY(result.rest.isEmpty());
    QFile read(path);
    // A file that can't be opened counts as empty, which is how the "gone" row is matched.
    QCOMPARE(read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray(), after);
}

// Whatever the encoding and line ends, the round writes the bytes of the merged text as the
// window's own write would, and shows the change from the window's text to it.
void TestOutsideMerge::writtenAsItsText_data()
{
    QTest::addColumn<lists::Encoding>("encoding");
    QTest::addColumn<QByteArray>("known");
    QTest::addColumn<QByteArray>("theirs");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<QString>("merged");
    QTest::addColumn<lists::LineEnd>("lineEnd"); // the file's from now on

    const lists::Encoding utf8 = lists::Encoding::Utf8;
    const lists::LineEnd crLf = lists::LineEnd::CrLf;
    // Each accented letter is two bytes in the file but one character in the window, so positions
    // in the two differ.
    QTest::newRow("UTF-8 beyond ASCII")
        << utf8 << QByteArray("#  caf\xc3\xa9\r\n#  ch\xc3\xa1\r\n")
        << QByteArray("#  caf\xc3\xa9\r\n#  ch\xc3\xa1\r\n#  p\xc3\xa3o\r\n")
        << QStringLiteral("#  caf\u00e9 com leite\r\n#  ch\u00e1")
        << QStringLiteral("#  caf\u00e9 com leite\r\n#  ch\u00e1\r\n#  p\u00e3o") << crLf;
    // Changed line ends alone don't make a and b new lines; c is the one line added. The window's
    // text keeps CR LF while the file goes on with LF.
    QTest::newRow("made LF outside")
        << utf8 << QByteArray("#  a\r\n#  b\r\n") << QByteArray("#  a\n#  b\n#  c\n")
        << QStringLiteral("#  a\r\n#  b\r\n#  mine")
        << QStringLiteral("#  a\r\n#  b\r\n#  mine\r\n#  c") << lists::LineEnd::Lf;
    // The byte order mark is not taken as part of the first line: a still matches, and the merged
    // text holds no mark.
    QTest::newRow("a mark put before it outside")
        << utf8 << QByteArray("#  a\r\n#  b\r\n")
        << QByteArray("\xef\xbb\xbf#  a\r\n#  b\r\n#  c\r\n")
        << QStringLiteral("#  z\r\n#  a\r\n#  b") << QStringLiteral("#  z\r\n#  a\r\n#  b\r\n#  c")
        << crLf;
    // That b lacked its line end before and has one now is not a change to b.
    QTest::newRow("the last line without its end")
        << utf8 << QByteArray("#  a\r\n#  b") << QByteArray("#  a\r\n#  b\r\n#  c")
        << QStringLiteral("#  z\r\n#  a\r\n#  b") << QStringLiteral("#  z\r\n#  a\r\n#  b\r\n#  c")
        << crLf;
    // Both sides changed the same line, in different places, so the tick and the exclamation mark
    // both survive.
    QTest::newRow("ticked outside, edited in the window")
        << utf8 << QByteArray("#  caf\xc3\xa9\r\n#  b\r\n")
        << QByteArray("#  [x] caf\xc3\xa9\r\n#  b\r\n") << QStringLiteral("#  caf\u00e9!\r\n#  b")
        << QStringLiteral("#  [x] caf\u00e9!\r\n#  b") << crLf;
    QTest::newRow("a Windows-1252 list")
        << lists::Encoding::Windows1252 << QByteArray("#  caf\xe9\r\n")
        << QByteArray("#  caf\xe9\r\n#  ch\xe1\r\n") << QStringLiteral("#  caf\u00e9\r\n#  mine")
        << QStringLiteral("#  caf\u00e9\r\n#  mine\r\n#  ch\u00e1") << crLf;
    // Half of a UTF-16 pair, which UTF-8 can't express. The merged text must keep it even though
    // the file's bytes can't.
    const QString surrogate(QChar(0xd800));
    QTest::newRow("a lone surrogate in the window's text")
        << utf8 << QByteArray("#  a\r\n") << QByteArray("#  a\r\n#  b\r\n")
        << QStringLiteral("#  z") + surrogate + QStringLiteral("\r\n#  a")
        << QStringLiteral("#  z") + surrogate + QStringLiteral("\r\n#  a\r\n#  b") << crLf;
}

void TestOutsideMerge::writtenAsItsText()
{
    QFETCH(lists::Encoding, encoding);
    QFETCH(QByteArray, known);
    QFETCH(QByteArray, theirs);
    QFETCH(QString, ours);
    QFETCH(QString, merged);
    QFETCH(lists::LineEnd, lineEnd);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Shop.mv3"));
    write(path, theirs);
    const OutsideMerge::Result round = OutsideMerge::run(
        {path, known, {{known, theirs}}, ours, encoding, lists::LineEnd::CrLf, {}, {}, {}, true});
    QCOMPARE(round.merge.text, merged);
    QCOMPARE(round.merge.lineEnd, lineEnd);
    QVERIFY(round.written && round.written->ok);
    lists::Encoding used = encoding;
    // The expected bytes come from encoding the whole merged text afresh. The encoding used is
    // reported through the pointer and may differ from the one asked for, so it is compared too.
    const QByteArray bytes = lists::listFileBytes(merged, encoding, &used, lineEnd);
    QCOMPARE(round.written->bytes, bytes);
    QCOMPARE(round.written->written, used);
    QCOMPARE(lists::readListFile(path).bytes, bytes);
    QVERIFY(round.shown);
    // The expected change is worked out from the two whole texts, so the round's own must agree
    // with it in each field, not just in the resulting text.
    const lists::LinesChange change = lists::linesChange(ours, merged);
    QCOMPARE(round.shown->text, change.text);
    QCOMPARE(round.shown->lines, change.lines);
    QCOMPARE(round.shown->changes, change.changes);
    QCOMPARE(round.shown->counter, change.counter);
}

// No widgets are needed, but the waits for done need an event loop, which the core application
// gives.
QTEST_GUILESS_MAIN(TestOutsideMerge)
#include "tst_outsidemerge.moc"
