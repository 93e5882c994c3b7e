#include "lists/versionhistory.h"
#include "lists/versionkeeper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using lists::VersionHistory;

namespace {

// A history over a fresh state folder, and a clock the test moves.
struct Fixture
{
    // Must stay above folder and list: members are initialised in the order of declaration, and
    // both paths are built from it.
    QTemporaryDir dir;
    QDateTime now = QDateTime(QDate(2026, 12, 24), QTime(10, 0), Qt::UTC);
    QString folder = dir.filePath(QStringLiteral("state/history"));
    QString list = dir.filePath(QStringLiteral("lists/Shop.mv3"));
    VersionHistory history() const
    {
        // The function reads the clock through the fixture at each call, so a history made earlier
        // sees later changes of now. The fixture has to outlive the history and stay at its
        // address.
        return VersionHistory(folder, [this] { return now; });
    }
};

// Looks at a link itself, not at its target. The mask drops the file type and keeps the permission
// and special bits; a failed call gives 0, which matches none of the modes expected here.
mode_t modeOf(const QString &path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

// A file that can't be opened gives the same empty result as an empty file, so compare only with
// contents that are not empty.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A list's file large enough to be kept on a thread of its own, and its text as a load reads it.
QByteArray largeFile(const QByteArray &line, const QByteArray &lineEnd = "\r\n")
{
    QByteArray bytes;
    while (bytes.size() < lists::VersionKeeper::asideBytes + 100)
        bytes += line + lineEnd;
    return bytes;
}

QString textOf(const QByteArray &file)
{
    if (file.endsWith("\r\n"))
        return QString::fromUtf8(file.chopped(2));
    return QString::fromUtf8(file.chopped(1)).replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace

class TestVersionHistory : public QObject
{
    Q_OBJECT

private slots:
    void keptReadAndAfterRestart();
    void sameTextKeptOnce();
    void cutShortVersionWrittenAgain();
    void olderThanThirtyDaysDropped();
    void sizeLimitDropsTheOldest();
    void tooLargeRefused();
    void modes();
    void unfitFolderRefused_data();
    void unfitFolderRefused();
    void linksNeverFollowed();
    void renameFollowed();
    void keeperAroundWrites();
    void keeperTellsFailureOnce_data();
    void keeperTellsFailureOnce();
    void keeperWaitsAtStart();
    void keeperKeepsLargeFilesAside_data();
    void keeperKeepsLargeFilesAside();
    void largeFileKeptAsRecovered_data();
    void largeFileKeptAsRecovered();
    void clockJumpWhileInUse();
    void wrongClockDropsNothing_data();
    void wrongClockDropsNothing();
};

void TestVersionHistory::keptReadAndAfterRestart()
{
    Fixture f;
    const QString other = f.dir.filePath(QStringLiteral("lists/Work.mv3"));
    {
        VersionHistory history = f.history();
        QVERIFY(history.keep(f.list, QStringLiteral("milk\r\nbread\r\neggs\r\ntea\r\n")).ok);
        f.now = f.now.addSecs(60);
        QVERIFY(history.keep(f.list, QStringLiteral("milk\r\n")).ok);
        QVERIFY(history.keep(other, QStringLiteral("report\r\n")).ok);
    }
    // A new history over the same folder, as after a restart.
    const VersionHistory history = f.history();
    const QList<lists::ListVersion> versions = history.versions(f.list);
    QCOMPARE(versions.size(), 2);
    QCOMPARE(versions.at(0).time, f.now);
    // The text ends with a line break, so the empty piece after it counts as a second line. The
    // longer text below is cut after three lines.
    QCOMPARE(versions.at(0).firstLines, QStringList({QStringLiteral("milk"), QString()}));
    QCOMPARE(versions.at(1).time, f.now.addSecs(-60));
    QCOMPARE(
        versions.at(1).firstLines,
        QStringList({QStringLiteral("milk"), QStringLiteral("bread"), QStringLiteral("eggs")}));
    QCOMPARE(history.read(f.list, versions.at(1).id),
             QStringLiteral("milk\r\nbread\r\neggs\r\ntea\r\n"));
    // Another list's version is not this list's.
    const QList<lists::ListVersion> others = history.versions(other);
    QCOMPARE(others.size(), 1);
    // An id is valid only together with the path of its own list, even though both lists share the
    // folder.
    QCOMPARE(history.read(f.list, others.at(0).id), std::nullopt);
    // Nothing beside the lists.
    QVERIFY(!QDir(f.dir.filePath(QStringLiteral("lists"))).exists());
}

// Keeps a, b and a again, one second apart. The second a replaces the first instead of adding a
// third version, and takes the later time, so it comes before b.
void TestVersionHistory::sameTextKeptOnce()
{
    Fixture f;
    VersionHistory history = f.history();
    for (const char *text : {"a\n", "b\n", "a\n"}) {
        QVERIFY(history.keep(f.list, QString::fromUtf8(text)).ok);
        f.now = f.now.addSecs(1);
    }
    const QList<lists::ListVersion> versions = history.versions(f.list);
    QCOMPARE(versions.size(), 2);
    QCOMPARE(history.read(f.list, versions.at(0).id), QStringLiteral("a\n"));
    // The loop moves the clock once more after the last keep(), hence one second back.
    QCOMPARE(versions.at(0).time, f.now.addSecs(-1));
    QCOMPARE(history.read(f.list, versions.at(1).id), QStringLiteral("b\n"));
}

void TestVersionHistory::cutShortVersionWrittenAgain()
{
    // What a power cut may leave of a version kept without its sync: the name, no bytes.
    Fixture f;
    VersionHistory history = f.history();
    history.keepUnsynced();
    const QString text = QStringLiteral("milk\r\nbread\r\n");
    QVERIFY(history.keep(f.list, text).ok);
    const QString id = history.versions(f.list).value(0).id;
    QVERIFY(QFile::resize(QDir(f.folder).filePath(id), 0));
    f.now = f.now.addSecs(1);
    QVERIFY(history.keep(f.list, text).ok);
    const QList<lists::ListVersion> versions = history.versions(f.list);
    QCOMPARE(versions.size(), 1);
    QCOMPARE(history.read(f.list, versions.front().id), std::optional<QString>(text));
}

void TestVersionHistory::olderThanThirtyDaysDropped()
{
    Fixture f;
    QVERIFY(f.history().keep(f.list, QStringLiteral("old\n")).ok);
    f.now = f.now.addDays(20);
    QVERIFY(f.history().keep(f.list, QStringLiteral("newer\n")).ok);
    // The first is 31 days old, the second 11; but a run that finds every version over a day
    // old cannot tell time passed from a clock set ahead: it drops nothing for age.
    f.now = f.now.addDays(11);
    {
        VersionHistory history = f.history();
        QCOMPARE(history.versions(f.list).size(), 2);
        QVERIFY(history.keep(f.list, QStringLiteral("newest\n")).ok);
        QCOMPARE(history.versions(f.list).size(), 3);
    }
    // The next run, its clock a minute past the newest version, does.
    f.now = f.now.addSecs(60);
    VersionHistory history = f.history();
    QCOMPARE(history.versions(f.list).size(), 2);
    QVERIFY(history.keep(f.list, QStringLiteral("newest\n")).ok);
    QCOMPARE(QDir(f.folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
    const QList<lists::ListVersion> versions = history.versions(f.list);
    QCOMPARE(versions.size(), 2);
    QCOMPARE(versions.at(1).firstLines.first(), QStringLiteral("newer"));
}

void TestVersionHistory::sizeLimitDropsTheOldest()
{
    Fixture f;
    VersionHistory history = f.history();
    const QString other = f.dir.filePath(QStringLiteral("lists/Work.mv3"));
    // Six versions of 6 MB over two lists: only the newest three fit in 20 MB.
    for (int i = 0; i < 6; ++i) {
        const QString text = QString(6 * 1024 * 1024 - 2, QChar(u'a' + i)) + QStringLiteral("\n");
        QVERIFY(history.keep(i % 2 ? other : f.list, text).ok);
        f.now = f.now.addSecs(1);
    }
    const QList<lists::ListVersion> shop = history.versions(f.list);
    const QList<lists::ListVersion> work = history.versions(other);
    // The limit covers both lists together: three versions take about 18 MB, a fourth would make
    // 24. Letters a to f alternate between the lists, so d, e and f remain: e for the first list,
    // f and d for the other.
    QCOMPARE(shop.size() + work.size(), 3);
    QCOMPARE(shop.last().firstLines.first().at(0), QChar(u'e'));
    QCOMPARE(work.last().firstLines.first().at(0), QChar(u'd'));
}

void TestVersionHistory::tooLargeRefused()
{
    Fixture f;
    VersionHistory history = f.history();
    const lists::HistoryResult result
        = history.keep(f.list, QString(VersionHistory::maxBytes + 1, QLatin1Char('x')));
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(history.versions(f.list).isEmpty());
}

void TestVersionHistory::modes()
{
    Fixture f;
    // With no bits masked, the modes checked below have to come from the history itself. The mask
    // belongs to the whole process and is put back before the first QVERIFY, which would leave the
    // function on failure.
    const mode_t old = ::umask(0);
    VersionHistory history = f.history();
    const bool kept = history.keep(f.list, QStringLiteral("milk\n")).ok;
    ::umask(old);
    QVERIFY(kept);
    QCOMPARE(modeOf(f.folder), mode_t(0700));
    const QStringList files = QDir(f.folder).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files.size(), 1);
    QCOMPARE(modeOf(QDir(f.folder).filePath(files.first())), mode_t(0600));
}

void TestVersionHistory::unfitFolderRefused_data()
{
    QTest::addColumn<QString>("kind");
    // A piece of the error text that must appear, so a folder refused for some other reason fails
    // the row.
    QTest::addColumn<QString>("reason");
    QTest::newRow("open to the group") << QStringLiteral("mode 0750") << QStringLiteral("700");
    QTest::newRow("open to others") << QStringLiteral("mode 0701") << QStringLiteral("700");
    QTest::newRow("a link to a folder") << QStringLiteral("link") << QStringLiteral("link");
    QTest::newRow("a file") << QStringLiteral("file") << QStringLiteral("not a folder");
    QTest::newRow("another user's") << QStringLiteral("nobody") << QStringLiteral("another user");
    QTest::newRow("the lists folder") << QStringLiteral("lists") << QStringLiteral("lists folder");
}

void TestVersionHistory::unfitFolderRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    Fixture f;
    const QByteArray folder = QFile::encodeName(f.folder);
    QVERIFY(QDir().mkpath(f.folder));
    // Starts from a folder with the right mode, whatever the umask, so that each kind below spoils
    // just one thing.
    QVERIFY(::chmod(folder.constData(), 0700) == 0);
    if (kind.startsWith(QStringLiteral("mode "))) {
        // The digits after "mode " are read as octal: "mode 0750" sets 0750.
        QVERIFY(::chmod(folder.constData(), mode_t(kind.mid(5).toInt(nullptr, 8))) == 0);
    } else if (kind == QStringLiteral("link")) {
        const QString real = f.dir.filePath(QStringLiteral("real"));
        QVERIFY(QDir().mkdir(real));
        // The target has the right mode, so only the link can be the reason for the refusal.
        QVERIFY(::chmod(QFile::encodeName(real).constData(), 0700) == 0);
        QVERIFY(QDir(f.folder).removeRecursively());
        QVERIFY(QFile::link(real, f.folder));
    } else if (kind == QStringLiteral("file")) {
        QVERIFY(QDir(f.folder).removeRecursively());
        QVERIFY(writeFile(f.folder, "x"));
    } else if (kind == QStringLiteral("nobody")) {
        if (::geteuid() != 0)
            QSKIP("Giving the folder to another user needs root (as the tests run in CI).");
        QVERIFY(::chown(folder.constData(), 65534, 65534) == 0);
    } else {
        // Here the folder itself is fit and only the list's place inside it is wrong. That is why
        // check(), which is given no list, is not expected to fail for this kind.
        f.list = QDir(f.folder).filePath(QStringLiteral("Shop.mv3"));
    }
    VersionHistory history = f.history();
    const lists::HistoryResult result = history.keep(f.list, QStringLiteral("milk\n"));
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
    if (kind != QStringLiteral("lists"))
        QVERIFY(!history.check().ok);
    QVERIFY(history.versions(f.list).isEmpty());
    // Follows a link, so in that case the target folder is searched for stray files. It is skipped
    // where a plain file took the folder's place.
    if (QFileInfo(f.folder).isDir())
        QVERIFY(QDir(f.folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Names in the folder are foreseeable (list, time, text); links planted there, even under a
// version's own name, are neither written through nor read.
void TestVersionHistory::linksNeverFollowed()
{
    Fixture f;
    VersionHistory history = f.history();
    QVERIFY(history.keep(f.list, QStringLiteral("first\n")).ok);
    // The id is also the file's name in the folder, which lets the test build the next name from
    // it.
    const QString name = history.versions(f.list).first().id;
    const QString victim = f.dir.filePath(QStringLiteral("victim"));
    QVERIFY(writeFile(victim, "secret\n"));

    // The next version's name, as the clock and the text give it, made a link to the victim.
    f.now = f.now.addSecs(5);
    QString next = name;
    // Replaces the time part: 16 digits from position 33, milliseconds padded with leading zeros.
    // The rest can stay because the list and the text are the same for the next keep().
    next.replace(33, 16,
                 QStringLiteral("%1").arg(f.now.toMSecsSinceEpoch(), 16, 10, QLatin1Char('0')));
    // Without the real version only the link is left, so the empty answer below shows that the
    // link was not counted.
    QVERIFY(QFile::remove(QDir(f.folder).filePath(name)));
    QVERIFY(QFile::link(victim, QDir(f.folder).filePath(next)));
    QVERIFY(history.versions(f.list).isEmpty()); // the link is not a version
    QCOMPARE(history.read(f.list, next), std::nullopt);

    QVERIFY(history.keep(f.list, QStringLiteral("first\n")).ok);
    QCOMPARE(contents(victim), QByteArray("secret\n"));
    // The link must have been replaced by a file of the history's own, under the same name, while
    // the victim keeps its bytes.
    QVERIFY(!QFileInfo(QDir(f.folder).filePath(next)).isSymLink());
    QCOMPARE(modeOf(QDir(f.folder).filePath(next)), mode_t(0600));
    QCOMPARE(history.read(f.list, next), QStringLiteral("first\n"));
}

void TestVersionHistory::renameFollowed()
{
    Fixture f;
    VersionHistory history = f.history();
    const QString renamed = f.dir.filePath(QStringLiteral("lists/Groceries.mv3"));
    QVERIFY(history.keep(f.list, QStringLiteral("a\n")).ok);
    f.now = f.now.addSecs(1);
    QVERIFY(history.keep(f.list, QStringLiteral("b\n")).ok);
    f.now = f.now.addSecs(1);
    QVERIFY(history.keep(renamed, QStringLiteral("b\n")).ok); // already there under the new name

    // Both names hold b, at one second and at two. The merge must leave one b with the later time,
    // which is still the clock's present value, and bring a along with its text.
    QVERIFY(history.rename(f.list, renamed).ok);
    QVERIFY(history.versions(f.list).isEmpty());
    const QList<lists::ListVersion> versions = history.versions(renamed);
    QCOMPARE(versions.size(), 2);
    QCOMPARE(history.read(renamed, versions.at(0).id), QStringLiteral("b\n"));
    QCOMPARE(versions.at(0).time, f.now);
    QCOMPARE(history.read(renamed, versions.at(1).id), QStringLiteral("a\n"));
}

void TestVersionHistory::keeperAroundWrites()
{
    Fixture f;
    lists::VersionKeeper keeper(f.folder, f.dir.path(), [&f] { return f.now; }, {});
    // The history's folder is made private, and a file read twice as it was costs one version.
    keeper.keepBytes(f.list, "tea\r\nmilk\r\n");
    f.now = f.now.addSecs(60);
    keeper.keepBytes(f.list, "tea\r\nmilk\r\n");
    QCOMPARE(modeOf(f.folder), 0700u);
    QCOMPARE(keeper.history().versions(f.list).size(), 1);
    QCOMPARE(keeper.history().versions(f.list).first().time, f.now.addSecs(-60));
    // A file's text as a load reads every line of it.
    keeper.keepBytes(f.list, "tea\nbread");
    QCOMPARE(keeper.history().read(f.list, keeper.history().versions(f.list).first().id),
             QStringLiteral("tea\r\nbread"));

    // A copy merged: the list before, the copy and the merge are the list's versions; neither
    // the copy nor the merge is a base for the next copy.
    keeper.keepCopyMerge(f.list, QStringLiteral("tea\r\nbread"),
                         QStringLiteral("tea\r\nmilk\r\njam"),
                         QStringLiteral("tea\r\nbread\r\njam"));
    QCOMPARE(keeper.history().versions(f.list).size(), 4);
    const QList<QStringList> bases = {{QStringLiteral("tea"), QStringLiteral("bread")},
                                      {QStringLiteral("tea"), QStringLiteral("milk")}};
    QCOMPARE(keeper.copyBases(f.list), bases);
    // A later run knows them too, and so does the list renamed.
    const QString renamed = f.dir.filePath(QStringLiteral("lists/Market.mv3"));
    lists::VersionKeeper again(f.folder, f.dir.path(), [&f] { return f.now; }, {});
    again.rename(f.list, renamed);
    QCOMPARE(again.copyBases(renamed), bases);
    QCOMPARE(again.history().versions(renamed).size(), 4);
}

void TestVersionHistory::keeperTellsFailureOnce_data()
{
    QTest::addColumn<bool>("large");
    QTest::newRow("texts") << false;
    QTest::newRow("large files, kept aside") << true;
}

void TestVersionHistory::keeperTellsFailureOnce()
{
    QFETCH(bool, large);
    Fixture f;
    // A file where the history's folder would be.
    QVERIFY(QDir().mkpath(f.dir.filePath(QStringLiteral("state"))));
    QVERIFY(writeFile(f.folder, "not a folder"));
    QStringList told;
    QList<QThread *> tellers;
    lists::VersionKeeper keeper(
        f.folder, f.dir.path(), [&f] { return f.now; },
        [&](const QString &why) {
            told.append(why);
            tellers.append(QThread::currentThread());
        });
    if (large) {
        // Told on the keeper's thread, with nothing more asked of it.
        keeper.keepBytes(f.list, largeFile("a"));
        QTRY_COMPARE(told.size(), 1);
        keeper.keepBytes(f.list, largeFile("b"));
        // A text waits its turn behind the file under way; once that is in, kept at once.
        (void)keeper.history();
        QVERIFY(!keeper.keepText(f.list, QStringLiteral("c\n")));
    } else {
        QVERIFY(!keeper.keepText(f.list, QStringLiteral("a\n")));
        QVERIFY(!keeper.keepText(f.list, QStringLiteral("b\n")));
    }
    QCOMPARE(told.size(), 1);
    QCOMPARE(tellers, QList<QThread *>{QThread::currentThread()});
    QVERIFY2(told.first().contains(f.folder), qPrintable(told.first()));
}

void TestVersionHistory::keeperWaitsAtStart()
{
    Fixture f;
    {
        lists::VersionKeeper keeper(
            f.folder, f.dir.path(), [&f] { return f.now; }, {}, 300);
        QVERIFY(keeper.keepText(f.list, QStringLiteral("a\n")));
        // The history is not even looked at yet, and the version comes once the delay is over.
        QVERIFY(!QFileInfo::exists(f.folder));
        QTRY_COMPARE(f.history().versions(f.list).size(), 1);
    }
    // A second version, or a read, takes the one waiting first; so does the end.
    const QString other = f.dir.filePath(QStringLiteral("lists/Work.mv3"));
    {
        lists::VersionKeeper keeper(
            f.folder, f.dir.path(), [&f] { return f.now; }, {}, 60000);
        QVERIFY(keeper.keepText(f.list, QStringLiteral("b\n")));
        QVERIFY(keeper.keepText(f.list, QStringLiteral("c\n")));
        QCOMPARE(f.history().versions(f.list).size(), 3);
        QCOMPARE(f.history().read(f.list, f.history().versions(f.list).first().id),
                 QStringLiteral("c\n"));
    }
    {
        lists::VersionKeeper keeper(
            f.folder, f.dir.path(), [&f] { return f.now; }, {}, 60000);
        QVERIFY(keeper.keepText(other, QStringLiteral("w\n")));
        QCOMPARE(f.history().versions(other).size(), 0);
    }
    QCOMPARE(f.history().versions(other).size(), 1);
}

void TestVersionHistory::keeperKeepsLargeFilesAside_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<QString>("then"); // what follows the large file at once
    // CR LF: the file's bytes are the version's; LF: the version is decoded from them.
    QTest::addColumn<QByteArray>("lineEnd");

    QTest::newRow("nothing") << 0 << QStringLiteral("nothing") << QByteArray("\r\n");
    QTest::newRow("nothing, LF line ends") << 0 << QStringLiteral("nothing") << QByteArray("\n");
    QTest::newRow("nothing, at start") << 300 << QStringLiteral("nothing") << QByteArray("\r\n");
    QTest::newRow("a text") << 0 << QStringLiteral("text") << QByteArray("\r\n");
    QTest::newRow("a text, at start") << 60000 << QStringLiteral("text") << QByteArray("\r\n");
    QTest::newRow("a read") << 0 << QStringLiteral("read") << QByteArray("\r\n");
    QTest::newRow("the end") << 0 << QStringLiteral("end") << QByteArray("\r\n");
    QTest::newRow("the end, at start") << 60000 << QStringLiteral("end") << QByteArray("\r\n");
}

void TestVersionHistory::keeperKeepsLargeFilesAside()
{
    QFETCH(int, delayMs);
    QFETCH(QString, then);
    QFETCH(QByteArray, lineEnd);
    Fixture f;
    const QByteArray large = largeFile("#  milk and bread for the week", lineEnd);
    auto keeper = std::make_unique<lists::VersionKeeper>(
        f.folder, f.dir.path(), [&f] { return f.now; }, [](const QString &) {}, delayMs);
    keeper->keepBytes(f.list, large);
    // At start, the history is not even looked at yet.
    QCOMPARE(QFileInfo::exists(f.folder), delayMs == 0);
    QStringList texts = {textOf(large)}; // the newest first
    if (then == u"text") {
        QVERIFY(keeper->keepText(f.list, QStringLiteral("tea\n")));
        texts.prepend(QStringLiteral("tea\n"));
    } else if (then == u"read") {
        QCOMPARE(keeper->history().versions(f.list).size(), 1);
    } else if (then == u"end") {
        keeper.reset();
    }

    // In the history in the order they came: at once where the keeper had to wait for it,
    // else with nothing more asked of the keeper (a text waits its turn on the thread).
    const VersionHistory history = f.history();
    if (then == u"nothing" || then == u"text")
        QTRY_COMPARE(history.versions(f.list).size(), texts.size());
    QStringList kept;
    for (const lists::ListVersion &version : history.versions(f.list))
        kept.append(history.read(f.list, version.id).value_or(QStringLiteral("(unread)")));
    QCOMPARE(kept, texts);
    QCOMPARE(modeOf(f.folder), 0700u);
    if (!keeper || then != u"nothing")
        return;
    // The same file once more costs nothing.
    const QDateTime keptAt = history.versions(f.list).first().time;
    f.now = f.now.addSecs(60);
    keeper->keepBytes(f.list, large);
    QCOMPARE(keeper->history().versions(f.list).first().time, keptAt);
    // Nor does its text, as a write that replaces it keeps it.
    QVERIFY(keeper->keepText(f.list, textOf(large)));
    QCOMPARE(keeper->history().versions(f.list).first().time, keptAt);
    QCOMPARE(keeper->history().versions(f.list).size(), 1);
}

// Whatever its marks and line ends, a large file is kept as the text a recover reads of it.
void TestVersionHistory::largeFileKeptAsRecovered_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    const QByteArray lines = largeFile("#  milk and bread");
    QTest::newRow("a mark before the first line") << "\xef\xbb\xbf" + lines << textOf(lines);
    QTest::newRow("a lone CR among CR LF")
        << lines + "#  tea\r#  jam\r\n"
        << textOf(lines) + QStringLiteral("\r\n#  tea\r\n#  jam");
    QTest::newRow("a lone LF among CR LF, part of its line")
        << lines + "#  tea\n#  jam\r\n"
        << textOf(lines) + QStringLiteral("\r\n#  tea\n#  jam");
    const QByteArray lf = largeFile("#  caf\xc3\xa9", "\n");
    QTest::newRow("beyond ASCII, LF line ends") << lf << textOf(lf);
    const QByteArray windows1252 = largeFile("#  caf\xe9");
    QTest::newRow("Windows-1252") << windows1252 << QString::fromLatin1(windows1252.chopped(2));
}

void TestVersionHistory::largeFileKeptAsRecovered()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    Fixture f;
    lists::VersionKeeper keeper(
        f.folder, f.dir.path(), [&f] { return f.now; }, [](const QString &) {}, 0);
    keeper.keepBytes(f.list, file);
    const QList<lists::ListVersion> versions = keeper.history().versions(f.list);
    QCOMPARE(versions.size(), 1);
    QCOMPARE(keeper.history().read(f.list, versions.first().id), text);
}

void TestVersionHistory::clockJumpWhileInUse()
{
    Fixture f;
    VersionHistory history = f.history();
    QVERIFY(history.keep(f.list, QStringLiteral("a\n")).ok);
    // A resume from a long sleep, or the clock set by hand, while the window runs.
    f.now = f.now.addDays(40);
    QVERIFY(history.keep(f.list, QStringLiteral("b\n")).ok);
    QCOMPARE(history.versions(f.list).size(), 2);
}

void TestVersionHistory::wrongClockDropsNothing_data()
{
    QTest::addColumn<QString>("offset"); // libfaketime's
    QTest::newRow("40 days ahead") << QStringLiteral("+40d");
    QTest::newRow("40 days behind") << QStringLiteral("-40d");
}

void TestVersionHistory::wrongClockDropsNothing()
{
    QFETCH(QString, offset);
    const QString faketime = QStandardPaths::findExecutable(QStringLiteral("faketime"));
    if (faketime.isEmpty())
        QSKIP("faketime (libfaketime) is not installed");
    Fixture f;
    // Four versions made minutes ago by a right clock.
    f.now = QDateTime::currentDateTimeUtc().addSecs(-5 * 60);
    const QStringList made = {QStringLiteral("a\n"), QStringLiteral("b\n"), QStringLiteral("c\n"),
                              QStringLiteral("d\n")};
    for (const QString &text : made) {
        QVERIFY(f.history().keep(f.list, text).ok);
        f.now = f.now.addSecs(60);
    }

    // One run of its own with the clock wrong keeps two versions, as a window run would.
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The sanitizer's runtime would otherwise refuse libfaketime loaded before it.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS"))
                           + QStringLiteral(":verify_asan_link_order=0"));
    run.setProcessEnvironment(environment);
    run.start(faketime, {QStringLiteral("-f"), offset, QStringLiteral(VERSIONCHILD_BINARY),
                         f.folder, f.list, QStringLiteral("e\n"), QStringLiteral("f\n")});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0);

    // And the clock right again: a run keeps one more, and every version is there, in the
    // order they were kept.
    f.now = QDateTime::currentDateTimeUtc();
    VersionHistory history = f.history();
    QVERIFY(history.keep(f.list, QStringLiteral("g\n")).ok);
    QStringList texts;
    for (const lists::ListVersion &version : history.versions(f.list))
        texts.append(history.read(f.list, version.id).value_or(QString()));
    QCOMPARE(texts,
             QStringList({QStringLiteral("g\n"), QStringLiteral("f\n"), QStringLiteral("e\n"),
                          QStringLiteral("d\n"), QStringLiteral("c\n"), QStringLiteral("b\n"),
                          QStringLiteral("a\n")}));
}

QTEST_GUILESS_MAIN(TestVersionHistory)
#include "tst_versionhistory.moc"
