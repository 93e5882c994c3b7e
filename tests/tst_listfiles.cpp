// The list file rules, with no window: reading, the load and recover rules, writing, the
// catalogue and the names of new lists.

#include "lists/catalogue.h"
#include "lists/listfile.h"
#include "lists/listname.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace lists;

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
};

void TestListFiles::loadRule_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("counter");

    QTest::newRow("0-byte file is empty, counter 1") << QByteArray() << "" << 1;
    QTest::newRow("short middle line left out but counted")
        << QByteArray("#  a\r\n#  \r\n#  b\r\n") << "#  a\r\n#  b" << 3;
    QTest::newRow("empty first line kept") << QByteArray("\r\n#  a\r\n") << "\r\n#  a" << 2;
    QTest::newRow("spaces-only and one-char lines left out")
        << QByteArray("x\r\n     \r\n  y  \r\n#  b") << "x\r\n#  b" << 4;
    QTest::newRow("tab is not a blank") << QByteArray("a\r\n\t\t\r\n") << "a\r\n\t\t" << 2;
    QTest::newRow("written empty list reads empty") << QByteArray("\r\n") << "" << 1;
    QTest::newRow("LF line ends, as Linux editors write")
        << QByteArray("#  a\n#  b\n") << "#  a\r\n#  b" << 2;
    QTest::newRow("lone CR ends a line") << QByteArray("#  a\r#  b") << "#  a\r\n#  b" << 2;
    QTest::newRow("mixed CR, LF, CR LF")
        << QByteArray("#  a\r\n#  b\n#  c\r#  d") << "#  a\r\n#  b\r\n#  c\r\n#  d" << 4;
    QTest::newRow("LF CR is two line ends") << QByteArray("#  a\n\r#  b") << "#  a\r\n#  b" << 3;
    QTest::newRow("no final line end") << QByteArray("#  a\r\n#  b") << "#  a\r\n#  b" << 2;
}

void TestListFiles::loadRule()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, counter);
    const LoadedText loaded = loadedText(parseListFile(bytes).lines);
    QCOMPARE(loaded.text, text);
    QCOMPARE(loaded.counter, counter);
}

void TestListFiles::recoverRule_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("counter");

    QTest::newRow("short middle line restored")
        << QByteArray("#  a\r\n#  \r\n#  b\r\n") << "#  a\r\n#  \r\n#  b" << 3;
    QTest::newRow("empty file") << QByteArray() << "" << 1;
    QTest::newRow("blank lines kept") << QByteArray("a\r\n\r\n\r\nb") << "a\r\n\r\n\r\nb" << 4;
}

void TestListFiles::recoverRule()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, counter);
    const LoadedText recovered = recoveredText(parseListFile(bytes).lines);
    QCOMPARE(recovered.text, text);
    QCOMPARE(recovered.counter, counter);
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
    QTest::newRow("only the first BOM dropped")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF#  a") << QStringLiteral("\uFEFF#  a")
        << int(Encoding::Utf8);
    QTest::newRow("invalid UTF-8 read as Windows-1252")
        << QByteArray("#  caf\xE9 \x80 \x93x\x94") << QString::fromUtf8("#  café € “x”")
        << int(Encoding::Windows1252);
    QTest::newRow("truncated UTF-8 sequence at the end")
        << QByteArray("#  a\xC3") << QString::fromUtf8("#  aÃ") << int(Encoding::Windows1252);
}

void TestListFiles::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, encoding);
    const ListFile file = parseListFile(bytes);
    QCOMPARE(loadedText(file.lines).text, text);
    QCOMPARE(int(file.encoding), encoding);
}

void TestListFiles::writtenBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("two items, 12 bytes") << "#  a\r\n#  b" << QByteArray("#  a\r\n#  b\r\n");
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
    WriteResult result = writeListFile(path, QString::fromUtf8("#  café €"), Encoding::Windows1252);
    QVERIFY(result.ok);
    QCOMPARE(int(result.written), int(Encoding::Windows1252));
    QCOMPARE(bytesOf(path), QByteArray("#  caf\xE9 \x80\r\n"));

    // A character Windows-1252 lacks turns the file into UTF-8 rather than losing it.
    result = writeListFile(path, QString::fromUtf8("#  café ✓"), Encoding::Windows1252);
    QVERIFY(result.ok);
    QCOMPARE(int(result.written), int(Encoding::Utf8));
    QCOMPARE(bytesOf(path), QString::fromUtf8("#  café ✓\r\n").toUtf8());
}

void TestListFiles::failedWriteLeavesOldFile()
{
    if (geteuid() == 0)
        QSKIP("root writes into read-only directories");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mv3"));
    QVERIFY(writeListFile(path, QStringLiteral("#  old"), Encoding::Utf8).ok);
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    const WriteResult result = writeListFile(path, QStringLiteral("#  new"), Encoding::Utf8);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(bytesOf(path), QByteArray("#  old\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.mv3")});
}

void TestListFiles::writeKeepsPermissionsAndLinks()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("real.txt"));
    const QString link = dir.filePath(QStringLiteral("a.mv3"));
    QVERIFY(writeListFile(target, QStringLiteral("#  old"), Encoding::Utf8).ok);
    QVERIFY(::chmod(QFile::encodeName(target).constData(), 0640) == 0);
    QVERIFY(QFile::link(target, link));

    QVERIFY(writeListFile(link, QStringLiteral("#  new"), Encoding::Utf8).ok);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(bytesOf(target), QByteArray("#  new\r\n"));
    struct stat info
    {
    };
    QVERIFY(::stat(QFile::encodeName(target).constData(), &info) == 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0640));
}

void TestListFiles::missingFileReadsEmpty()
{
    QTemporaryDir dir;
    QVERIFY(readListFile(dir.filePath(QStringLiteral("none.mv3"))).lines.isEmpty());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.mv3")));
    QVERIFY(readListFile(dir.filePath(QStringLiteral("folder.mv3"))).lines.isEmpty());
}

void TestListFiles::catalogue()
{
    QTemporaryDir dir;
    FileList files;
    files.setPath(dir.path());
    files.refresh();
    QCOMPARE(catalogueEntries(files.files()), QStringList{QStringLiteral("<-- Default -->")});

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
    QCOMPARE(entryIndexOf(entries, QStringLiteral("molvane3.MV3")), 0);
    QCOMPARE(entryIndexOf(entries, QStringLiteral("a.mv3")), 2);
    QCOMPARE(entryIndexOf(entries, QStringLiteral("zz.mv3")), -1);
}

void TestListFiles::newListName_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("check");

    QTest::newRow("cancelled") << "" << int(NameCheck::TooShort);
    QTest::newRow("two characters") << "ab" << int(NameCheck::TooShort);
    QTest::newRow("three characters") << "abc" << int(NameCheck::Accepted);
    for (const char c : QByteArray("*?.:/\\|<>\"")) {
        const QString answer = QStringLiteral("a%1b").arg(QLatin1Char(c));
        QTest::newRow(qPrintable(QStringLiteral("invalid %1").arg(QLatin1Char(c))))
            << answer << int(NameCheck::InvalidCharacter);
    }
    QTest::newRow("path") << "../etc" << int(NameCheck::InvalidCharacter);
    QTest::newRow("NUL would cut the file name")
        << QStringLiteral("abc%1d").arg(QChar(0)) << int(NameCheck::InvalidCharacter);
    QTest::newRow("entry in other letter case") << "SHOPPING" << int(NameCheck::SameName);
    QTest::newRow("default base name") << "MolVane3" << int(NameCheck::SameName);
    QTest::newRow("default entry text") << "<-- default -->" << int(NameCheck::InvalidCharacter);
}

void TestListFiles::newListName()
{
    QFETCH(QString, answer);
    QFETCH(int, check);
    const QStringList catalogue{QStringLiteral("<-- Default -->"), QStringLiteral("Shopping")};
    QCOMPARE(int(checkNewListName(answer, catalogue)), check);
}

void TestListFiles::createNeverEmptiesAFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mv3"));
    QCOMPARE(createListFile(path).status, CreateResult::Created);
    QCOMPARE(bytesOf(path), QByteArray());
    QVERIFY(writeListFile(path, QStringLiteral("#  keep"), Encoding::Utf8).ok);
    QCOMPARE(createListFile(path).status, CreateResult::Exists);
    QCOMPARE(bytesOf(path), QByteArray("#  keep\r\n"));
    QVERIFY(
        QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("l.mv3"))));
    QCOMPARE(createListFile(dir.filePath(QStringLiteral("l.mv3"))).status, CreateResult::Exists);
}

QTEST_GUILESS_MAIN(TestListFiles)
#include "tst_listfiles.moc"
