// The current list with no window: what each operation reads, writes and keeps.

#include "lists/currentlist.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lists;
using namespace Qt::StringLiterals;

namespace {

const QString listName = u"Shop.mv3"_s;

void put(const QTemporaryDir &dir, const QByteArray &bytes)
{
    QFile file(dir.filePath(listName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray onDisk(const QTemporaryDir &dir)
{
    QFile file(dir.filePath(listName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestCurrentList : public QObject
{
    Q_OBJECT

private slots:
    void loadThenWrite_data();
    void loadThenWrite();
    void recover_data();
    void recover();
    void remove_data();
    void remove();
    void createLeavesTheCurrentList();
    void keepOutsideVersion();
};

void TestCurrentList::loadThenWrite_data()
{
    QTest::addColumn<QByteArray>("stored"); // empty: no file at all
    QTest::addColumn<QString>("loadedText");
    QTest::addColumn<int>("counter");
    QTest::addColumn<Encoding>("loadedEncoding");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("writtenBytes");

    QTest::newRow("UTF-8 list, short lines dropped")
        << QByteArray("#  milk\r\n \r\n#  bread\r\n") << u"#  milk\r\n#  bread"_s << 3
        << Encoding::Utf8 << u"#  milk"_s << QByteArray("#  milk\r\n");
    QTest::newRow("no file loads as an empty list and is written new")
        << QByteArray() << QString() << 1 << Encoding::Utf8 << u"#  tea"_s
        << QByteArray("#  tea\r\n");
    QTest::newRow("Windows-1252 list keeps its encoding")
        << QByteArray("#  caf\xe9\r\n") << u"#  café"_s << 1 << Encoding::Windows1252 << u"#  pão"_s
        << QByteArray("#  p\xe3o\r\n");
    QTest::newRow("Windows-1252 list turns UTF-8 for a text that does not fit")
        << QByteArray("#  caf\xe9\r\n") << u"#  café"_s << 1 << Encoding::Windows1252
        << u"#  \u4e2d"_s << QByteArray("#  \xe4\xb8\xad\r\n");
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
    QCOMPARE(list.bytes(), stored);
    QCOMPARE(list.fileExists(), !stored.isEmpty());
    // Shown as loaded, a list is written only where it has no file yet.
    QCOMPARE(list.needsWrite(loadedText), stored.isEmpty());
    QVERIFY(list.needsWrite(loadedText + u"\r\n#  more"_s));

    const WriteResult result = list.write(written);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(list.text(), written);
    QCOMPARE(onDisk(dir), writtenBytes);
    QCOMPARE(list.bytes(), writtenBytes);
    QVERIFY(list.fileExists());
    QVERIFY(!list.needsWrite(written));
}

void TestCurrentList::recover_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("recoveredText");
    QTest::addColumn<int>("counter");
    QTest::addColumn<bool>("replaces");

    QTest::newRow("every line, short ones too")
        << QByteArray("#  milk\r\n \r\n#  bread\r\n") << u"#  milk\r\n \r\n#  bread"_s << 3 << true;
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
    put(dir, QByteArray("#  caf\xe9 au lait\r\n"));
    CurrentList list(dir.path());
    list.setFileName(listName);
    list.load(listName);
    put(dir, stored);

    const CurrentList::Recovered recovered = list.recover();
    QCOMPARE(recovered.loaded.text, recoveredText);
    QCOMPARE(recovered.loaded.counter, counter);
    QCOMPARE(recovered.replaces, replaces);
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

    CurrentList nowhere(dir.filePath(u"gone"_s));
    const CurrentList::KeptVersion failed = nowhere.keepOutsideVersion(u"Shop"_s, outside, when);
    QVERIFY(!failed.ok);
    QVERIFY(!failed.error.isEmpty());
}

QTEST_GUILESS_MAIN(TestCurrentList)
#include "tst_currentlist.moc"
