// The list model's commands, their undo and redo: the text, the counter, and the bytes a file
// gets when the list is written, whatever the file's encoding and line end were.

#include "lists/encoding.h"
#include "lists/listfile.h"
#include "lists/listmodel.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lists;

namespace {

// One command or one undo/redo, and the text and counter after it.
struct Step
{
    QString command; // add:ITEM, remove:FROM:LENGTH, clear, recover:FILE TEXT, move:FIRST:COUNT:TO,
                     // line:N:TEXT, done:FIRST:LAST, donehidden:FIRST:LAST, removedone,
                     // removeshown:FROM:LENGTH, undo, redo, undo-none, redo-none
    QString text;
    // The list's own count, not derived from the text: a row may start two lines with a counter of
    // 0 or 5.
    int counter = 0;
};

// How the list's file was written by another program.
struct FileKind
{
    // Ends the row's tag, and commands() finds the kind again by that ending.
    const char *name;
    Encoding encoding;
    const char *lineEnd;
};

// The order matters: "CR LF" also ends in "LF", and commands() takes the first kind whose name
// ends the tag. With "LF" first, the CR LF rows would be checked against the wrong line end.
const FileKind fileKinds[] = {
    {"CR LF", Encoding::Utf8, "\r\n"},
    {"LF", Encoding::Utf8, "\n"},
    {"Windows-1252", Encoding::Windows1252, "\r\n"},
    {"UTF-16", Encoding::Utf16LE, "\r\n"},
};

} // namespace

// The macro specialises a Qt template and must stand at global scope, so the unnamed namespace is
// closed here and opened again below. Without it QList<Step> and ListPlace could not be columns of
// test data.
Q_DECLARE_METATYPE(QList<Step>)
Q_DECLARE_METATYPE(Encoding)
Q_DECLARE_METATYPE(lists::ListPlace)

namespace {

// '|' is a line end; 'b' is 'ß', which only Windows-1252 and UTF-16 of these files tell apart
// from UTF-8 (no command word holds a 'b').
QString crlf(const char *text)
{
    // A '|' becomes two characters and a 'b' stays one, so offsets in commands count a line end as
    // 2: "#  a|#  b" is 4 + 2 + 4 = 10 long.
    return QString::fromUtf8(text)
        .replace(QLatin1Char('|'), QStringLiteral("\r\n"))
        .replace(QLatin1Char('b'), QChar(u'\u00DF'));
}

// The command goes through crlf() as well, so "add:x|y" adds an item with a real line end in it,
// and its 'b's match those of the expected text.
Step shows(const char *command, const char *text, int counter)
{
    return {crlf(command), crlf(text), counter};
}

// Expects text with CR LF only. The line ends are swapped before encoding, while they are still
// characters; in UTF-16 each of them takes two bytes.
QByteArray fileBytes(const QString &text, const FileKind &kind)
{
    QString withEnds = text;
    withEnds.replace(QStringLiteral("\r\n"), QString::fromLatin1(kind.lineEnd));
    return encode(withEnds, kind.encoding).value();
}

// Carries out one command of the table on the model. The step returned is empty when nothing was
// done, which commands() compares for undo and redo. Numbers are read from the parts between
// colons; free text is cut from the whole command instead, so it may hold colons itself.
std::optional<ListStep> run(ListModel &model, const QString &command)
{
    const QStringList parts = command.split(QLatin1Char(':'));
    const QString &name = parts.at(0);
    if (name == QLatin1String("add"))
        return model.add(command.mid(4));
    if (name == QLatin1String("remove")) {
        const qsizetype from = parts.at(1).toInt();
        return model.remove(model.placeAt(from), model.placeAt(from + parts.at(2).toInt()));
    }
    if (name == QLatin1String("clear"))
        return model.clear();
    if (name == QLatin1String("recover")) {
        // As the window recovers: every line counted, the text taken from 8 characters on.
        const LoadedText file = recoveredText(parseListFile(command.mid(8).toUtf8()).lines);
        // A recovered text below the minimum leaves the list's text alone and takes over only the
        // counter. "#  a" has 4 characters, so the counter goes from 5 to 1; "#  a|x|#  b" has 13
        // and replaces the text. Either way it is one step to undo.
        if (file.text.size() >= ListModel::minRecoveredLength)
            return model.replaceText(file.text, file.counter);
        return model.recount(file.counter);
    }
    // TO is an index in the list without the moved lines. With c, a, b, d, move:0:2:2 takes out c
    // and a, leaving b, d, and puts them in at 2: b, d, c, a.
    if (name == QLatin1String("move"))
        return model.moveLines(parts.at(1).toInt(), parts.at(2).toInt(), parts.at(3).toInt());
    // Section 2 runs to the end of the command, colons included. The new text may hold line ends,
    // so one line can become two.
    if (name == QLatin1String("line"))
        return model.replaceLine(parts.at(1).toInt(), command.section(QLatin1Char(':'), 2));
    // A range with an open item in it is ticked whole; only a range of done items is unticked. "#
    // [x]" with no blank after the mark counts as an open item with the text "[x]", so ticking it
    // gives "#  [x] [x]". With the last argument true, done lines in the range are passed over.
    if (name == QLatin1String("done") || name == QLatin1String("donehidden"))
        return model.toggleDone(parts.at(1).toInt(), parts.at(2).toInt(),
                                name == QLatin1String("donehidden"));
    if (name == QLatin1String("removedone"))
        return model.removeDone();
    if (name == QLatin1String("removeshown")) {
        // Offsets count the hidden done lines too, though they are kept. In "#  one|#  [x] b|#
        // three|#  four" the third line starts at 18, so removeshown:4:19 ends at 23, its column
        // 5, and leaves "#  o", the done line and "ree".
        const qsizetype from = parts.at(1).toInt();
        return model.removeShown(model.placeAt(from), model.placeAt(from + parts.at(2).toInt()));
    }
    // Matches "undo-none" as well: the suffix changes nothing here, it only tells commands() that
    // no step is expected.
    if (name.startsWith(QLatin1String("undo")))
        return model.undo();
    if (name.startsWith(QLatin1String("redo")))
        return model.redo();
    // Ends the program, so a mistyped command in the table can't pass as one that did nothing; it
    // is also why no return is needed after it.
    qFatal("unknown command");
}

} // namespace

// Qt Test runs the private slots in the order declared here, and calls a slot ending in _data
// first to fill the rows of the slot it is named after.
class TestListModel : public QObject
{
    Q_OBJECT

private slots:
    void commands_data();
    void commands();
    void aStepSharesTheLinesItKeeps();
    void editsOfALongList_data();
    void editsOfALongList();
    void doneItemsRemovedFromManyPlaces();
    void mergeShownAsItsLines_data();
    void mergeShownAsItsLines();
};

void TestListModel::commands_data()
{
    // Column names and types must match the QFETCH lines in commands(), as they are looked up by
    // name at run time.
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("startCounter");
    QTest::addColumn<QList<Step>>("steps");

    struct Case
    {
        const char *name;
        const char *start;
        int counter;
        QList<Step> steps;
    };
    // Every step gives the full state after it, so a wrong step fails at once and not at a later
    // undo. A command that must leave no step is caught by what follows it: after clear, clear, a
    // single undo has to bring back "#  a|#  b" with counter 2, and the next one has to find
    // nothing.
    const Case cases[] = {
        {"undo and redo an add",
         "#  milk",
         1,
         {shows("add:bread", "#  milk|#  bread", 2), shows("undo", "#  milk", 1),
          shows("undo-none", "#  milk", 1), shows("redo", "#  milk|#  bread", 2),
          shows("redo-none", "#  milk|#  bread", 2)}},
        {"an add after a counter of 0 joins the last line",
         "#  a|#  b",
         0,
         {shows("add:c", "#  a|#  b#  c", 1), shows("undo", "#  a|#  b", 0)}},
        {"an item of two lines",
         "#  a",
         1,
         {shows("add:x|y", "#  a|#  x|y", 2), shows("undo", "#  a", 1),
          shows("redo", "#  a|#  x|y", 2)}},
        {"undo of clear gives the counter back",
         "#  a|#  b",
         2,
         {shows("clear", "", 0), shows("add:c", "#  c", 1), shows("undo", "", 0),
          shows("undo", "#  a|#  b", 2), shows("redo", "", 0), shows("redo", "#  c", 1)}},
        {"remove keeps the counter, undo too",
         "#  a|#  b",
         2,
         {shows("remove:0:6", "#  b", 2), shows("add:c", "#  b|#  c", 3), shows("undo", "#  b", 2),
          shows("undo", "#  a|#  b", 2)}},
        {"remove of part of an item",
         "#  a|#  b",
         2,
         {shows("remove:3:1", "#  |#  b", 2), shows("undo", "#  a|#  b", 2),
          shows("redo", "#  |#  b", 2)}},
        {"remove across lines, part of each",
         "#  one|#  two|#  three",
         3,
         {shows("remove:4:15", "#  othree", 3), shows("undo", "#  one|#  two|#  three", 3),
          shows("redo", "#  othree", 3)}},
        {"remove of all but an empty last line",
         "#  a|#  b|",
         3,
         {shows("remove:0:10", "|", 3), shows("undo", "#  a|#  b|", 3)}},
        {"a new command after undo drops the redo steps",
         "",
         0,
         {shows("add:x", "#  x", 1), shows("add:y", "#  x|#  y", 2), shows("undo", "#  x", 1),
          shows("add:z", "#  x|#  z", 2), shows("redo-none", "#  x|#  z", 2),
          shows("undo", "#  x", 1), shows("undo", "", 0), shows("undo-none", "", 0)}},
        {"recover brings back the file, undo the edits",
         "#  a|#  b",
         2,
         {shows("add:c", "#  a|#  b|#  c", 3), shows("recover:#  a|x|#  b", "#  a|x|#  b", 3),
          shows("undo", "#  a|#  b|#  c", 3), shows("redo", "#  a|x|#  b", 3)}},
        {"recover of a short file changes only the counter",
         "#  a|#  b",
         5,
         {shows("recover:#  a", "#  a|#  b", 1), shows("add:c", "#  a|#  b|#  c", 2),
          shows("undo", "#  a|#  b", 1), shows("undo", "#  a|#  b", 5)}},
        {"a command that changed nothing is no step",
         "#  a|#  b",
         2,
         {shows("remove:2:0", "#  a|#  b", 2), shows("undo-none", "#  a|#  b", 2),
          shows("clear", "", 0), shows("clear", "", 0), shows("undo", "#  a|#  b", 2),
          shows("undo-none", "#  a|#  b", 2)}},
        {"lines moved up, down and to either end",
         "#  a|#  b|#  c|#  d",
         4,
         {shows("move:2:1:0", "#  c|#  a|#  b|#  d", 4),
          shows("move:0:2:2", "#  b|#  d|#  c|#  a", 4),
          shows("move:2:2:0", "#  c|#  a|#  b|#  d", 4),
          shows("move:0:1:3", "#  a|#  b|#  d|#  c", 4), shows("undo", "#  c|#  a|#  b|#  d", 4),
          shows("undo", "#  b|#  d|#  c|#  a", 4), shows("undo", "#  c|#  a|#  b|#  d", 4),
          shows("undo", "#  a|#  b|#  c|#  d", 4), shows("redo", "#  c|#  a|#  b|#  d", 4),
          shows("move:1:1:1", "#  c|#  a|#  b|#  d", 4)}},
        {"one line replaced, by one or two",
         "#  a|#  b",
         2,
         {shows("line:1:#  bread", "#  a|#  bread", 2),
          shows("line:0:#  x|#  y", "#  x|#  y|#  bread", 2), shows("undo", "#  a|#  bread", 2),
          shows("undo", "#  a|#  b", 2), shows("redo", "#  a|#  bread", 2)}},
        {"all the way back and forth over a mix",
         "#  a",
         1,
         {shows("add:b", "#  a|#  b", 2), shows("clear", "", 0), shows("add:c", "#  c", 1),
          shows("recover:#  a|#  longer", "#  a|#  longer", 2), shows("remove:0:6", "#  longer", 2),
          shows("undo", "#  a|#  longer", 2), shows("undo", "#  c", 1), shows("undo", "", 0),
          shows("undo", "#  a|#  b", 2), shows("undo", "#  a", 1), shows("undo-none", "#  a", 1),
          shows("redo", "#  a|#  b", 2), shows("redo", "", 0), shows("redo", "#  c", 1),
          shows("redo", "#  a|#  longer", 2), shows("redo", "#  longer", 2),
          shows("redo-none", "#  longer", 2)}},
        {"an item ticked and unticked, each a step that keeps the counter",
         "#  a|#  b",
         2,
         {shows("done:0:0", "#  [x] a|#  b", 2), shows("done:0:0", "#  a|#  b", 2),
          shows("undo", "#  [x] a|#  b", 2), shows("undo", "#  a|#  b", 2),
          shows("undo-none", "#  a|#  b", 2), shows("redo", "#  [x] a|#  b", 2)}},
        {"a mixed selection is ticked whole, then unticked whole",
         "#  [x] a|#  b|#  c",
         3,
         {shows("done:0:2", "#  [x] a|#  [x] b|#  [x] c", 3),
          shows("done:0:2", "#  a|#  b|#  c", 3), shows("undo", "#  [x] a|#  [x] b|#  [x] c", 3),
          shows("undo", "#  [x] a|#  b|#  c", 3)}},
        {"lines that are no items are left, a mark without its blank is text",
         "x|#  a||#  [x]",
         3,
         {shows("done:0:0", "x|#  a||#  [x]", 3), shows("undo-none", "x|#  a||#  [x]", 3),
          shows("done:0:3", "x|#  [x] a||#  [x] [x]", 3), shows("undo", "x|#  a||#  [x]", 3)}},
        {"with done items hidden, only the shown ones are ticked",
         "#  a|#  [x] b|#  c",
         3,
         {shows("donehidden:0:2", "#  [x] a|#  [x] b|#  [x] c", 3),
          shows("donehidden:1:1", "#  [x] a|#  [x] b|#  [x] c", 3),
          shows("undo", "#  a|#  [x] b|#  c", 3)}},
        {"done items removed as one step, at the start, middle and end",
         "#  [x] a|#  b|#  [x] c|#  [x] d|#  e|#  [x] f",
         6,
         {shows("removedone", "#  b|#  e", 6), shows("removedone", "#  b|#  e", 6),
          shows("undo", "#  [x] a|#  b|#  [x] c|#  [x] d|#  e|#  [x] f", 6),
          shows("undo-none", "#  [x] a|#  b|#  [x] c|#  [x] d|#  e|#  [x] f", 6),
          shows("redo", "#  b|#  e", 6)}},
        {"every item done and removed",
         "#  [x] a|#  [x] b",
         2,
         {shows("removedone", "", 2), shows("undo", "#  [x] a|#  [x] b", 2)}},
        {"remove over hidden lines keeps them, whole lines and parts",
         "#  one|#  [x] b|#  three|#  four",
         4,
         {shows("removeshown:0:28", "#  [x] b|#  four", 4),
          shows("undo", "#  one|#  [x] b|#  three|#  four", 4),
          shows("removeshown:4:19", "#  o|#  [x] b|ree|#  four", 4),
          shows("undo", "#  one|#  [x] b|#  three|#  four", 4),
          shows("removeshown:9:3", "#  one|#  [x] b|#  three|#  four", 4)}},
    };
    for (const Case &row : cases) {
        for (const FileKind &kind : fileKinds) {
            // The kind's name must stay last in the tag, since commands() reads it from there.
            QTest::addRow("%s, %s", row.name, kind.name)
                << crlf(row.start) << row.counter << row.steps;
        }
    }
}

void TestListModel::commands()
{
    QFETCH(QString, start);
    QFETCH(int, startCounter);
    QFETCH(QList<Step>, steps);
    const QString tag = QString::fromUtf8(QTest::currentDataTag());
    // The result is used unchecked, which holds because commands_data() ends each tag with a name
    // from the same array.
    const FileKind &kind
        = *std::find_if(std::begin(fileKinds), std::end(fileKinds),
                        [&](const FileKind &k) { return tag.endsWith(QLatin1String(k.name)); });

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.mv3"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file gets one line end more than the list's text, and reading must take it off again:
    // for an empty start the file is a lone line end. The file has to be closed before it is read
    // by its path, or the bytes may still be in the buffer.
    file.write(fileBytes(start + QStringLiteral("\r\n"), kind));
    file.close();

    // Read as a list is read; the encoding kept is the one the bytes tell.
    const ListFile read = readListFile(path);
    ListModel model;
    model.setText(recoveredText(read.lines).text);
    // Set from the row and not from the lines read, so that a row can start with a counter that
    // doesn't fit its text.
    model.setCounter(startCounter);
    model.setEncoding(read.encoding);
    model.setLineEnd(read.lineEnd);
    QCOMPARE(model.text(), start);
    // Without a 'ß' the Windows-1252 bytes of these rows are plain ASCII, the same as in UTF-8,
    // and the file is taken for UTF-8. "#  milk" is such a start; "#  a|#  b" holds the byte DF
    // before a line end, which is not valid UTF-8.
    const bool tellsItsEncoding
        = kind.encoding != Encoding::Windows1252 || start.contains(u'\u00DF');
    QCOMPARE(model.encoding(), tellsItsEncoding ? kind.encoding : Encoding::Utf8);
    // A start of one line has no line end within its text, so nothing is asked about it then. The
    // first character is enough to tell the two apart: '\r' for CR LF, '\n' for LF.
    if (start.contains(QStringLiteral("\r\n")))
        QCOMPARE(model.lineEnd(), *kind.lineEnd == '\n' ? LineEnd::Lf : LineEnd::CrLf);

    for (const Step &step : steps) {
        const QByteArray where = step.command.toUtf8();
        const bool isHistory = step.command.startsWith(QLatin1String("undo"))
                               || step.command.startsWith(QLatin1String("redo"));
        if (isHistory) {
            const bool isUndo = step.command.startsWith(QLatin1String("undo"));
            const bool expected = !step.command.endsWith(QLatin1String("-none"));
            // Asked before the command runs, since the undo or redo itself changes the answer.
            QVERIFY2((isUndo ? model.canUndo() : model.canRedo()) == expected, where.constData());
            QVERIFY2(run(model, step.command).has_value() == expected, where.constData());
        } else {
            // The result is not looked at, because some rows hold commands that rightly do
            // nothing; the text, the counter and later undo steps show whether they did.
            run(model, step.command);
        }
        QVERIFY2(model.text() == step.text, where.constData());
        QVERIFY2(model.length() == step.text.size(), where.constData());
        QVERIFY2(model.counter() == step.counter, where.constData());

        // Written as the window writes it: CR LF, in the file's encoding; read back the same.
        const WriteResult written = writeListFile(path, model.text(), model.encoding());
        QVERIFY2(written.ok, qPrintable(written.error));
        QFile back(path);
        QVERIFY(back.open(QIODevice::ReadOnly));
        // Takes the model's encoding, not the kind's: a Windows-1252 file read as UTF-8 for want
        // of a 'ß' is written as UTF-8, even once a step adds one. The line end is CR LF even if
        // the file came with LF.
        const FileKind asWritten{kind.name, model.encoding(), "\r\n"};
        QVERIFY2(back.readAll() == fileBytes(step.text + QStringLiteral("\r\n"), asWritten),
                 where.constData());
        QVERIFY2(recoveredText(readListFile(path).lines).text == step.text, where.constData());
    }
}

void TestListModel::aStepSharesTheLinesItKeeps()
{
    // Undo keeps the lines a command took away, not a copy of the list: the lines inside a
    // removed stretch, and those of a cleared list, are the list's own strings.
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines.append(QStringLiteral("#  item %1").arg(i));
    ListModel model;
    model.setText(lines.join(QStringLiteral("\r\n")));
    // These copies share their characters with the model's strings. Holding them also keeps the
    // memory in use, so an equal address below means the same string and not a new one in the same
    // place.
    const QStringList before = model.lines();

    const std::optional<ListStep> removed = model.remove({10, 3}, {90, 2});
    QVERIFY(removed);
    QCOMPARE(removed->edits.front().removed.size(), 81);
    QCOMPARE(removed->edits.front().removed.at(40).constData(), before.at(50).constData());
    QVERIFY(model.undo());
    QCOMPARE(model.lines().at(50).constData(), before.at(50).constData());

    const std::optional<ListStep> cleared = model.clear();
    QVERIFY(cleared);
    QCOMPARE(cleared->edits.front().removed.at(99).constData(), before.at(99).constData());
    QVERIFY(model.undo());
    QCOMPARE(model.lines().at(99).constData(), before.at(99).constData());
    QCOMPARE(model.text(), lines.join(QStringLiteral("\r\n")));
}

void TestListModel::editsOfALongList_data()
{
    // A long list keeps its lines in chunks of about a thousand: edits within one, across the
    // edge of one, over many, at both ends of the list and over all of it.
    QTest::addColumn<ListPlace>("from");
    QTest::addColumn<ListPlace>("to");

    QTest::newRow("inside one chunk") << ListPlace{10, 3} << ListPlace{20, 5};
    QTest::newRow("across a chunk's edge") << ListPlace{1020, 0} << ListPlace{1030, 0};
    QTest::newRow("up to a chunk's last line end") << ListPlace{1000, 2} << ListPlace{1024, 0};
    QTest::newRow("from a chunk's first line") << ListPlace{1024, 0} << ListPlace{1100, 4};
    QTest::newRow("part of a line on each side, many chunks")
        << ListPlace{700, 4} << ListPlace{4100, 6};
    QTest::newRow("from the first line") << ListPlace{0, 0} << ListPlace{2500, 1};
    QTest::newRow("up to the last line") << ListPlace{4990, 2} << ListPlace{4999, 9};
    QTest::newRow("the whole list") << ListPlace{0, 0} << ListPlace{4999, 9};
}

void TestListModel::editsOfALongList()
{
    QFETCH(ListPlace, from);
    QFETCH(ListPlace, to);
    QStringList lines;
    for (int i = 0; i < 5000; ++i)
        lines.append(QStringLiteral("line %1").arg(i, 4, 10, QLatin1Char('0')));
    const QString text = lines.join(QStringLiteral("\r\n"));
    const auto offset = [&](ListPlace place) { return place.line * 11 + place.column; };
    ListModel model;
    model.setText(text);
    QCOMPARE(model.offsetOf(to), offset(to));
    QCOMPARE(model.placeAt(offset(to)), to);

    // The expected text is made by cutting a plain string, without the model. From {10, 3} to {20,
    // 5} that is offset 113 to 225, so 112 characters go.
    QString removed = text;
    removed.remove(offset(from), offset(to) - offset(from));
    const auto verify = [&](const QString &expected) {
        QCOMPARE(model.text(), expected);
        QCOMPARE(model.length(), expected.size());
        const QStringList expectedLines = expected.split(QStringLiteral("\r\n"));
        QCOMPARE(model.lineCount(), expectedLines.size());
        QCOMPARE(model.lines(), expectedLines);
        // Reads single lines at both ends and in the middle, apart from the full list compared
        // above. When the whole list is removed the split still gives one empty line, so the three
        // indexes are all 0.
        for (qsizetype line : {qsizetype(0), expectedLines.size() / 2, expectedLines.size() - 1})
            QCOMPARE(model.line(line), expectedLines.at(line));
    };
    QVERIFY(model.remove(from, to));
    verify(removed);
    // Lines put back where the removal was, and a line moved across a chunk's edge.
    QVERIFY(model.undo());
    verify(text);
    QVERIFY(model.moveLines(1023, 2, 1030));
    QCOMPARE(model.line(1030), lines.at(1023));
    QCOMPARE(model.line(1023), lines.at(1025));
    QVERIFY(model.undo());
    verify(text);
    QVERIFY(model.redo());
    QVERIFY(model.undo());
    // A new command after an undo drops the move that could be redone, so the redo below must
    // repeat this removal.
    QVERIFY(model.remove(from, to));
    QVERIFY(model.undo());
    QVERIFY(model.redo());
    verify(removed);
    QVERIFY(model.add(QStringLiteral("milk")));
    // Only the end is compared: this test sets no counter, and an add after a counter of 0 joins
    // the last line instead of starting a new one.
    QVERIFY(model.text().endsWith(QStringLiteral("#  milk")));
    QVERIFY(model.undo());
    // The first undo takes back the add, this one the removal, which was last redone and so is on
    // the undo side again.
    QVERIFY(model.undo());
    verify(text);
}

void TestListModel::doneItemsRemovedFromManyPlaces()
{
    // Done items scattered over a long list are taken in one edit of the whole, which the
    // undo gives back line for line.
    QStringList lines;
    QStringList open;
    // Even numbers are done and odd ones open, so no two done lines touch and the removal has 1500
    // separate places to deal with.
    for (int i = 0; i < 3000; ++i) {
        lines.append(i % 2 ? QStringLiteral("#  item %1").arg(i)
                           : QStringLiteral("#  [x] item %1").arg(i));
        if (i % 2)
            open.append(lines.back());
    }
    ListModel model;
    model.setText(lines.join(QStringLiteral("\r\n")));
    // Far from the 3000 lines on purpose of the check: a removal that recounted the lines would
    // change it.
    model.setCounter(7);
    QVERIFY(model.removeDone());
    QCOMPARE(model.lines(), open);
    QCOMPARE(model.length(), open.join(QStringLiteral("\r\n")).size());
    QCOMPARE(model.counter(), 7);
    QVERIFY(model.undo());
    QCOMPARE(model.lines(), lines);
    // The count of done items has to come back with the lines: 0, 2, up to 2998 makes 1500.
    QCOMPARE(model.doneCount(), 1500);
}

void TestListModel::mergeShownAsItsLines_data()
{
    // Before and after as '|'-joined lines: changes at either end, in the middle, lines only
    // added or only removed, the list emptied or filled, and one changed line by line
    // throughout (shown whole).
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("whole");

    QTest::newRow("a line added at the top") << crlf("a|b|c") << crlf("x|a|b|c") << false;
    QTest::newRow("a line added at the end") << crlf("a|b|c") << crlf("a|b|c|x") << false;
    QTest::newRow("lines added in two places") << crlf("a|b|c|d") << crlf("a|x|b|c|y|d") << false;
    QTest::newRow("the first line removed") << crlf("a|b|c") << crlf("b|c") << false;
    QTest::newRow("the last line removed") << crlf("a|b|c") << crlf("a|b") << false;
    // The 'b' turns into 'ß' and the capital stays, so this row changes 'ß' to 'B'. The rows below
    // with a capital 'C' change only the case of a letter.
    QTest::newRow("a line changed") << crlf("a|b|c") << crlf("a|B|c") << false;
    QTest::newRow("the last line changed and one added")
        << crlf("a|b|c") << crlf("a|b|C|D") << false;
    QTest::newRow("emptied") << crlf("a|b") << QString() << false;
    QTest::newRow("filled") << QString() << crlf("a|b") << false;
    QTest::newRow("an empty line at the end") << crlf("a|b") << crlf("a|b|") << false;
    QString many, changed;
    // Every other line gets a star, 500 changes with an unchanged line between them. Both texts
    // end in a line end and so have an empty last line, the same in both.
    for (int i = 0; i < 1000; ++i) {
        many += QStringLiteral("line %1\r\n").arg(i);
        changed
            += QStringLiteral("line %1%2\r\n").arg(i).arg(i % 2 ? QString() : QStringLiteral("*"));
    }
    QTest::newRow("changed throughout") << many << changed << true;
}

void TestListModel::mergeShownAsItsLines()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, whole);
    ListModel model;
    model.setText(before);
    model.setCounter(7);
    const LinesChange change = linesChange(before, after);
    // The change is worked out from the two texts alone and then applied to a model holding the
    // first; a change made for another text would not fit its lines.
    const std::optional<ListStep> step = model.replaceLines(change);
    QVERIFY(step);
    QCOMPARE(model.text(), after);
    QCOMPARE(model.length(), after.size());
    // A merge sets the counter to the number of lines, whatever it was: "x|a|b|c" has 3 line ends
    // and gives 4. An emptied list gives 1, as an empty text is still one line, while clear gives
    // 0.
    QCOMPARE(model.counter(), int(after.count(QLatin1String("\r\n")) + 1));
    // Only the lines that changed, each where it is; the text left alone elsewhere.
    const bool anyWhole = std::any_of(step->edits.cbegin(), step->edits.cend(),
                                      [](const ListEdit &edit) { return edit.whole; });
    QCOMPARE(anyWhole, whole);
    // Each change must come out as an edit of its own; joined edits would also cover unchanged
    // lines between them. For a whole edit the numbers need not agree, so they aren't compared.
    if (!whole)
        QCOMPARE(qsizetype(step->edits.size()), change.changes.size());
    // One step: undo gives back the text before, redo the merge.
    QVERIFY(model.undo());
    QCOMPARE(model.text(), before);
    QCOMPARE(model.counter(), 7);
    QVERIFY(model.redo());
    QCOMPARE(model.text(), after);
}

// Makes a main() without an application object. The moc include after it is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestListModel)
#include "tst_listmodel.moc"
