// Every list of a folder searched for lines holding all the terms, newest list first.

#include "support/files.h"

#include "lists/foldersearch.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

using namespace lists;
using namespace Qt::StringLiterals;

namespace {

// Writes files with exact bytes and ages into a temporary folder, runs FolderSearch over it and
// compares the matches as text. Each match is flattened to its list's entry, line number and text,
// so one comparison of string lists checks order, place and content together. Most cases are rows
// of one table; separate tests cover lines held in memory, an untouched folder and a stop flag.
// The lineNow rows need no folder: they check where a line found earlier stands in a list that may
// have changed since.
QStringList described(const std::vector<FolderMatch> &matches)
{
    QStringList lines;
    for (const FolderMatch &match : matches)
        lines.append(
            u"%1 %2: %3"_s.arg(entryOfFile(match.fileName)).arg(match.line).arg(match.text));
    return lines;
}

} // namespace

Q_DECLARE_METATYPE(QList<ListOnDisk>)

class TestFolderSearch : public QObject
{
    Q_OBJECT

private slots:
    void search_data();
    void search();
    void shownListAsHeld();
    void changesNothing();
    void stops();
    void lineNow_data();
    void lineNow();
};

void TestFolderSearch::search_data()
{
    QTest::addColumn<QList<ListOnDisk>>("lists");
    QTest::addColumn<QStringList>("terms");
    QTest::addColumn<QStringList>("found");

    // Ages 1, 20 and 30 put New first, then the default list, then Old, unlike the order written
    // here.
    const QList<ListOnDisk> shop{
        {u"Old.mv3"_s, "#  milk\r\n#  bread\r\n", 30},
        {u"Molvane3.mv3"_s, "#  Milk and honey\r\n", 20},
        {u"New.mv3"_s, "#  MILK\n#  no\n#  semi-skimmed milk\n", 1},
    };
    QTest::newRow("newest list first, each in its order")
        << shop << QStringList{u"milk"_s}
        << QStringList{u"New 0: #  MILK"_s, u"New 2: #  semi-skimmed milk"_s,
                       u"<-- Default --> 0: #  Milk and honey"_s, u"Old 0: #  milk"_s};
    // Old and New hold milk but not honey, so only the line with both is found.
    QTest::newRow("every term, in any order")
        << shop << QStringList{u"HONEY"_s, u"milk"_s}
        << QStringList{u"<-- Default --> 0: #  Milk and honey"_s};
    // A blank and a lone combining accent leave nothing to look for, which must give no lines
    // rather than every line.
    QTest::newRow("no term to find") << shop << QStringList{u" "_s, u"\u0301"_s} << QStringList{};
    QTest::newRow("nothing found") << shop << QStringList{u"eggs"_s} << QStringList{};

    // The same word in three encodings: a single Latin-1 byte for ã, UTF-16 with a byte order
    // mark, and UTF-8 with a combining tilde. The length 14 is given because the UTF-16 bytes
    // contain zeros, which would otherwise end the string.
    const QList<ListOnDisk> encodings{
        {u"Latin.mv3"_s, "#  P\xe3o doce\r\n", 3},
        {u"Wide.mv3"_s, QByteArray("\xff\xfe#\0 \0 \0p\0\xe3\0o\0", 14), 2},
        {u"Decomposed.mv3"_s, "#  pa\xcc\x83o\r\n", 1},
    };
    // The text comes back as the file has it: the decomposed ã stays two characters although the
    // term is composed.
    QTest::newRow("accents and encodings")
        << encodings << QStringList{u"PÃO"_s}
        << QStringList{u"Decomposed 0: #  pa\u0303o"_s, u"Wide 0: #  pão"_s,
                       u"Latin 0: #  Pão doce"_s};

    const QList<ListOnDisk> folds{
        {u"Words.mv3"_s, "#  Strasse\r\n#  \xef\xac\x81sh\r\n#  plain\r\n", 1},
    };
    // The term has to be folded too: ß becomes ss and so meets a line that is pure ASCII.
    QTest::newRow("sharp s as ss in a plain line")
        << folds << QStringList{u"ß"_s} << QStringList{u"Words 0: #  Strasse"_s};
    QTest::newRow("a ligature as its letters")
        << folds << QStringList{u"FISH"_s} << QStringList{u"Words 1: #  \ufb01sh"_s};
    // One line holds the first term, but the second is nowhere, so a term that plain lines cannot
    // hold must not be dropped.
    QTest::newRow("a term beyond ASCII, plain lines")
        << folds << QStringList{u"plain"_s, u"日本"_s} << QStringList{};

    // The lines as a read splits them: an LF inside a CR LF file stays in its line.
    const QList<ListOnDisk> lineEnds{
        {u"Mixed.mv3"_s, "#  a\r\n#  b\nmilk\r\n#  milk", 2},
        {u"Unix.mv3"_s, "#  a\n\n#  milk\n", 1},
    };
    QTest::newRow("line ends") << lineEnds << QStringList{u"milk"_s}
                               << QStringList{u"Unix 2: #  milk"_s, u"Mixed 1: #  b\nmilk"_s,
                                              u"Mixed 2: #  milk"_s};

    // Lines before a match whose folds are of other lengths, and a lone CR: the match's line
    // and text as the list has them.
    const QList<ListOnDisk> shifted{
        {u"Shifted.mv3"_s,
         "#  Stra\xc3\x9f"
         "e milk\r\n#  e\xcc\x81\xcc\x81\rmilk too\r\n#  \xef\xac\x81sh\r\n"
         "#  MILK and milk, Caf\xc3\xa9\r\n#  milk",
         1},
    };
    QTest::newRow("folds of other lengths before a match")
        << shifted << QStringList{u"milk"_s}
        << QStringList{u"Shifted 0: #  Straße milk"_s, u"Shifted 2: milk too"_s,
                       u"Shifted 4: #  MILK and milk, Café"_s, u"Shifted 5: #  milk"_s};
    QTest::newRow("every term on one line") << shifted << QStringList{u"and"_s, u"milk"_s}
                                            << QStringList{u"Shifted 4: #  MILK and milk, Café"_s};
    // The ligature line is 3 and milk stands on 0, 2, 4 and 5: terms must meet on one line, not
    // just in one list.
    QTest::newRow("terms on other lines")
        << shifted << QStringList{u"fish"_s, u"milk"_s} << QStringList{};

    // A list far longer than a line or two, beyond ASCII in its first half alone.
    QByteArray large;
    QStringList inLarge;
    for (int line = 0; line < 6000; ++line) {
        const QByteArray text = "#  " + QByteArray(line % 1000 == 999 ? "milk" : "item") + ' '
                                + QByteArray::number(line) + (line < 3000 ? " p\xc3\xa3o" : " pao");
        large += text + "\r\n";
        if (line % 1000 == 999)
            inLarge.append(u"Large %1: %2"_s.arg(line).arg(QString::fromUtf8(text)));
    }
    QTest::newRow("a large list") << QList<ListOnDisk>{{u"Large.mv3"_s, large, 1}}
                                  << QStringList{u"MILK"_s} << inLarge;

    const QList<ListOnDisk> others{
        {u"notes.txt"_s, "#  milk\r\n", 1},
        {u".syncthing.Shop.mv3.tmp"_s, "#  milk\r\n", 1},
        {u"Shop.MV3"_s, "#  milk\r\n", 2},
    };
    // The text file and the sync temporary hold milk too, yet only Shop.MV3 counts, and its entry
    // drops the extension.
    QTest::newRow("lists alone, any case of the extension")
        << others << QStringList{u"milk"_s} << QStringList{u"Shop 0: #  milk"_s};
}

void TestFolderSearch::search()
{
    QFETCH(QList<ListOnDisk>, lists);
    QFETCH(QStringList, terms);
    QFETCH(QStringList, found);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    writeLists(folder.path(), lists);
    QCOMPARE(described(FolderSearch(terms).run(folder.path())), found);
}

void TestFolderSearch::shownListAsHeld()
{
    QTemporaryDir folder;
    writeLists(folder.path(),
               {{u"Other.mv3"_s, "#  milk\r\n", 2}, {u"Shop.mv3"_s, "#  milk\r\n", 1}});
    // Not yet written: the window's lines, an LF inside one, many lines long.
    QStringList shown{u"#  bread"_s, u"#  p\u00e3o\nand MILK"_s};
    // Starts at 2 after the two lines above, so each number in the text is the line's own index.
    for (int line = 2; line < 20000; ++line)
        shown.append(line == 19999 ? u"#  milk at the end"_s : u"#  item %1"_s.arg(line));
    QCOMPARE(described(FolderSearch({u"milk"_s}).run(folder.path(), nullptr, u"Shop.mv3"_s, shown)),
             (QStringList{u"Shop 1: #  p\u00e3o\nand MILK"_s, u"Shop 19999: #  milk at the end"_s,
                          u"Other 0: #  milk"_s}));
}

void TestFolderSearch::changesNothing()
{
    QTemporaryDir folder;
    writeLists(folder.path(), {{u"Shop.mv3"_s, "#  milk\r\n", 5}});
    const QString path = folder.filePath(u"Shop.mv3"_s);
    const QDateTime before = QFileInfo(path).lastModified();
    // One match proves the file was really read before the checks that nothing changed.
    QCOMPARE(FolderSearch({u"milk"_s}).run(folder.path()).size(), 1u);
    QCOMPARE(QFileInfo(path).lastModified(), before);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), "#  milk\r\n");
    // Hidden files are listed too, so a leftover temporary file would show.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Shop.mv3"_s});
}

void TestFolderSearch::stops()
{
    QTemporaryDir folder;
    writeLists(folder.path(), {{u"A.mv3"_s, "#  milk\r\n", 1}, {u"B.mv3"_s, "#  milk\r\n", 2}});
    // Set before the run starts, so neither list's match may be returned.
    const std::atomic_bool stop = true;
    QVERIFY(FolderSearch({u"milk"_s}).run(folder.path(), &stop).empty());
}

void TestFolderSearch::lineNow_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<qsizetype>("line");
    QTest::addColumn<qsizetype>("now");
    const QString milk = u"#  milk"_s;
    // The same text is also at 0; the line's old place wins over the first equal line.
    QTest::newRow("where it was") << QStringList{milk, u"#  eggs"_s, milk} << qsizetype(2)
                                  << qsizetype(2);
    QTest::newRow("moved up") << QStringList{milk, u"#  eggs"_s} << qsizetype(1) << qsizetype(0);
    QTest::newRow("the list shortened")
        << QStringList{u"#  eggs"_s, milk} << qsizetype(5) << qsizetype(1);
    // Only a whole equal line counts: one with something added or another start gives -1.
    QTest::newRow("changed, not the same item")
        << QStringList{u"#  milk!"_s, u"x  milk"_s} << qsizetype(0) << qsizetype(-1);
    QTest::newRow("an empty list") << QStringList() << qsizetype(0) << qsizetype(-1);
}

void TestFolderSearch::lineNow()
{
    QFETCH(QStringList, lines);
    QFETCH(qsizetype, line);
    QFETCH(qsizetype, now);
    // Qualified because this test method has the same name and would hide the function.
    QCOMPARE(lists::lineNow(lines, line, u"#  milk"_s), now);
}

QTEST_GUILESS_MAIN(TestFolderSearch)
#include "tst_foldersearch.moc"
