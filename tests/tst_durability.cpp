// A written list survives a power cut: a real write, traced with strace, syncs the new file's
// bytes before it takes the list's name, and the folder after, so that the name lasts too.

#include "support/files.h"
#include "support/installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>
#include <unistd.h>

namespace {

/** One system call as strace saw it end: its name, its arguments as printed, its result. */
struct Call
{
    QString name;
    QString args;
    long long result = -1;
};

/**
 * The calls of a strace -f -o log in the order they returned; a call that another thread
 * interrupted comes in two lines, which are joined here.
 */
QList<Call> parseTrace(const QString &log)
{
    static const QRegularExpression start(QStringLiteral(R"(^(\d+)\s+(\w+)\((.*)$)"));
    static const QRegularExpression resumed(
        QStringLiteral(R"(^(\d+)\s+<\.\.\. (\w+) resumed>(.*)$)"));
    static const QRegularExpression end(QStringLiteral(R"(^(.*)\)\s+= (-?\d+)(?:\s.*)?$)"));
    QHash<QString, QString> unfinished; // by thread: the start of the call's line
    QList<Call> calls;
    const QStringList lines = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        QString thread;
        QString name;
        QString rest;
        if (const auto again = resumed.match(line); again.hasMatch()) {
            thread = again.captured(1);
            name = again.captured(2);
            rest = unfinished.take(thread) + again.captured(3);
        } else if (const auto first = start.match(line); first.hasMatch()) {
            thread = first.captured(1);
            name = first.captured(2);
            rest = first.captured(3);
        } else {
            continue; // signals, exits
        }
        const qsizetype cut = rest.indexOf(QStringLiteral(" <unfinished ...>"));
        if (cut >= 0) {
            unfinished.insert(thread, rest.left(cut));
            continue;
        }
        const auto ended = end.match(rest);
        if (ended.hasMatch())
            calls.append({name, ended.captured(1), ended.captured(2).toLongLong()});
    }
    return calls;
}

/** The quoted strings among a call's arguments, unescaped as far as plain paths need. */
QStringList quoted(const QString &args)
{
    static const QRegularExpression string(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    QStringList strings;
    for (auto it = string.globalMatch(args); it.hasNext();)
        strings.append(it.next().captured(1));
    return strings;
}

/** The descriptor a call's arguments start with, or -1. */
int firstDescriptor(const QString &args)
{
    bool ok = false;
    const int fd = args.section(QLatin1Char(','), 0, 0).trimmed().toInt(&ok);
    return ok ? fd : -1;
}

/** What happened to one file the writer opened, in the order of the trace. */
struct OpenFile
{
    QString path; // the name it was opened by; empty for an unnamed file
    bool isFolder = false;
    bool written = false;
    bool dirty = false;     // written since its last successful sync
    QList<qsizetype> syncs; // indexes of the successful syncs in the trace
};

/** The writer's files, its renames and the trace they came from, read back from strace. */
struct Writes
{
    QList<Call> calls;
    QList<OpenFile> files;
    QHash<QString, qsizetype> named; // a new file's name (from linkat or open) -> its file
    struct Rename
    {
        QString from, to;
        qsizetype at;
        bool fromDirty; // the renamed file held bytes not yet synced
    };
    QList<Rename> renames;

    QString summary() const
    {
        QStringList lines;
        for (const Call &call : calls) {
            if (call.name != QLatin1String("close"))
                lines.append(call.name + u'(' + call.args.left(120) + QStringLiteral(") = ")
                             + QString::number(call.result));
        }
        return lines.join(QLatin1Char('\n'));
    }
};

Writes replay(const QList<Call> &calls)
{
    Writes writes;
    writes.calls = calls;
    QHash<int, qsizetype> open; // descriptor -> file
    for (qsizetype i = 0; i < calls.size(); ++i) {
        const Call &call = calls.at(i);
        const QStringList strings = quoted(call.args);
        if (call.name == QLatin1String("openat") || call.name == QLatin1String("open")) {
            if (call.result < 0 || strings.isEmpty())
                continue;
            OpenFile file;
            file.path = strings.first();
            const QString &flags = call.args;
            const bool unnamed = flags.contains(QLatin1String("O_TMPFILE"));
            const bool created = flags.contains(QLatin1String("O_CREAT"))
                                 && flags.contains(QLatin1String("O_EXCL"));
            file.isFolder = !unnamed && flags.contains(QLatin1String("O_DIRECTORY"));
            if (unnamed)
                file.path.clear();
            else if (created)
                writes.named.insert(file.path, writes.files.size());
            open.insert(int(call.result), writes.files.size());
            writes.files.append(file);
        } else if (call.name == QLatin1String("close")) {
            open.remove(firstDescriptor(call.args));
        } else if (call.name == QLatin1String("write") || call.name == QLatin1String("pwrite64")
                   || call.name == QLatin1String("ftruncate")) {
            const auto file = open.constFind(firstDescriptor(call.args));
            if (file != open.cend() && call.result >= 0) {
                writes.files[*file].written = true;
                writes.files[*file].dirty = true;
            }
        } else if (call.name == QLatin1String("fsync") || call.name == QLatin1String("fdatasync")) {
            const auto file = open.constFind(firstDescriptor(call.args));
            if (file != open.cend() && call.result == 0) {
                writes.files[*file].dirty = false;
                writes.files[*file].syncs.append(i);
            }
        } else if (call.name == QLatin1String("linkat")) {
            // By descriptor, or through /proc/self/fd/N.
            int fd = firstDescriptor(call.args);
            if (!strings.isEmpty() && strings.first().startsWith(QLatin1String("/proc/self/fd/")))
                fd = strings.first().section(QLatin1Char('/'), -1).toInt();
            const auto file = open.constFind(fd);
            if (file != open.cend() && call.result == 0 && strings.size() >= 2)
                writes.named.insert(strings.at(1), *file);
        } else if (call.name.startsWith(QLatin1String("rename"))) {
            if (call.result != 0 || strings.size() < 2)
                continue;
            const qsizetype file = writes.named.value(strings.at(0), -1);
            writes.renames.append(
                {strings.at(0), strings.at(1), i, file < 0 || writes.files.at(file).dirty});
        }
    }
    return writes;
}

/** The folder's syncs in the trace: through a descriptor opened on it as a folder. */
QList<qsizetype> folderSyncs(const Writes &writes, const QString &folder)
{
    QList<qsizetype> syncs;
    for (const OpenFile &file : writes.files) {
        if (file.isFolder && QDir::cleanPath(file.path) == QDir::cleanPath(folder))
            syncs += file.syncs;
    }
    return syncs;
}

QString tracer()
{
    return QStandardPaths::findExecutable(QStringLiteral("strace"));
}

/** The writes of a program run under strace to its end, which must be a success. */
std::optional<Writes> traceRun(QProcessEnvironment environment, const QString &log,
                               const QStringList &command)
{
    QProcess writer;
    // LeakSanitizer stops the threads by tracing them, which it cannot do under strace.
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       asan + (asan.isEmpty() ? QString() : QStringLiteral(":"))
                           + QStringLiteral("detect_leaks=0"));
    writer.setProcessEnvironment(environment);
    writer.setProcessChannelMode(QProcess::MergedChannels);
    writer.start(tracer(), QStringList{QStringLiteral("-f"), QStringLiteral("-qq"),
                                       QStringLiteral("-s"), QStringLiteral("4096"),
                                       QStringLiteral("-o"), log, QStringLiteral("-e"),
                                       QStringLiteral("trace=open,openat,close,write,pwrite64,"
                                                      "ftruncate,fsync,fdatasync,rename,renameat,"
                                                      "renameat2,linkat")}
                               + command);
    const bool ended = writer.waitForFinished(60000);
    const QByteArray output = writer.readAll();
    if (!ended || writer.exitStatus() != QProcess::NormalExit || writer.exitCode() != 0) {
        qWarning("%s", output.constData());
        return std::nullopt;
    }
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return replay(parseTrace(QString::fromLocal8Bit(file.readAll())));
}

} // namespace

class TestDurability : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void syncsInOrder_data();
    void syncsInOrder();
    void addKeepsTheEarlierVersionFirst();
};

void TestDurability::initTestCase()
{
    QVERIFY2(!tracer().isEmpty(), "strace is missing (apt-get install strace)");
}

void TestDurability::syncsInOrder_data()
{
    QTest::addColumn<QString>("before"); // what is at the list's name before the write
    QTest::addColumn<bool>("renamed");   // whether the new text takes the name by a rename
    QTest::newRow("new list") << QString() << true;
    QTest::newRow("list replaced") << QStringLiteral("file") << true;
    // The new file goes beside the link's target, and that folder is the one synced.
    QTest::newRow("link into another folder") << QStringLiteral("link") << true;
    // A file with a second name is written over, in place, so both names keep the text.
    QTest::newRow("second name") << QStringLiteral("hardlink") << false;
}

void TestDurability::syncsInOrder()
{
    QFETCH(QString, before);
    QFETCH(bool, renamed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString lists = dir.filePath(QStringLiteral("lists"));
    const QString other = dir.filePath(QStringLiteral("other"));
    QVERIFY(QDir().mkpath(lists) && QDir().mkpath(other));
    const QString list = QDir(lists).filePath(QStringLiteral("Shopping.mv3"));
    QString target = list;
    if (before == QLatin1String("file")) {
        writeBytes(list, "#  old\r\n");
    } else if (before == QLatin1String("link")) {
        target = QDir(other).filePath(QStringLiteral("Real.mv3"));
        writeBytes(target, "#  old\r\n");
        QVERIFY(QFile::link(target, list));
    } else if (before == QLatin1String("hardlink")) {
        writeBytes(list, "#  old\r\n");
        const QString second = QDir(other).filePath(QStringLiteral("Second.mv3"));
        QCOMPARE(::link(QFile::encodeName(list).constData(), QFile::encodeName(second).constData()),
                 0);
    }
    const QString folder = QFileInfo(target).path();

    const std::optional<Writes> traced = traceRun(
        QProcessEnvironment::systemEnvironment(), dir.filePath(QStringLiteral("trace.log")),
        {QStringLiteral(FAULTWRITER_BINARY), list, QStringLiteral("40")});
    QVERIFY(traced);
    const Writes &writes = *traced;
    const QString trace = writes.summary();
    const QByteArray expected = "#  " + QByteArray(37, 'n') + "\r\n";
    QCOMPARE(bytesOf(list), expected);
    QCOMPARE(bytesOf(target), expected);

    if (!renamed) {
        QVERIFY2(writes.renames.isEmpty(), qPrintable(trace));
        const auto rewritten
            = std::find_if(writes.files.cbegin(), writes.files.cend(), [&](const OpenFile &open) {
                  return open.written && open.path == target;
              });
        QVERIFY2(rewritten != writes.files.cend(), qPrintable(trace));
        QVERIFY2(!rewritten->dirty,
                 qPrintable(QStringLiteral("rewritten in place but not synced\n") + trace));
        return;
    }

    QCOMPARE(writes.renames.size(), 1);
    const Writes::Rename &rename = writes.renames.first();
    QCOMPARE(rename.to, target);
    QVERIFY2(QFileInfo(rename.from).path() == folder, qPrintable(trace));
    // The bytes first: else a power cut may leave the name on an empty or half-written file.
    const qsizetype renamedFile = writes.named.value(rename.from, -1);
    QVERIFY2(renamedFile >= 0, qPrintable(QStringLiteral("renamed no new file\n") + trace));
    QVERIFY2(writes.files.at(renamedFile).written, qPrintable(trace));
    QVERIFY2(!rename.fromDirty,
             qPrintable(QStringLiteral("renamed before its bytes were synced\n") + trace));
    // Then the folder, after the rename: else the old file may come back after a power cut.
    const QList<qsizetype> syncs = folderSyncs(writes, folder);
    const bool folderSynced
        = std::any_of(syncs.cbegin(), syncs.cend(), [&](qsizetype at) { return at > rename.at; });
    QVERIFY2(
        folderSynced,
        qPrintable(QStringLiteral("folder %1 not synced after the rename\n%2").arg(folder, trace)));
}

void TestDurability::addKeepsTheEarlierVersionFirst()
{
    // `molvane --add` with no window: the list as it was is in its history before the new file
    // takes the list's name, so that no moment, a kill included, leaves the list replaced and
    // its earlier version missing; the list itself is synced as any write is.
    TestHome home;
    QTemporaryDir lists;
    QVERIFY(lists.isValid());
    const QString list = QDir(lists.path()).filePath(QStringLiteral("Molvane3.mv3"));
    writeBytes(list, "#  old\r\n");
    QProcessEnvironment environment = home.environment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=/nonexistent/no-bus"));
    const std::optional<Writes> traced
        = traceRun(environment, home.filePath(QStringLiteral("trace.log")),
                   {QStringLiteral(MOLVANE_BINARY), QStringLiteral("--lists"), lists.path(),
                    QStringLiteral("--add"), QStringLiteral("milk")});
    QVERIFY(traced);
    const Writes &writes = *traced;
    const QString trace = writes.summary();
    QCOMPARE(bytesOf(list), QByteArray("#  old\r\n#  milk\r\n"));

    const auto renameTo = [&](const auto &matches) {
        return std::find_if(writes.renames.cbegin(), writes.renames.cend(),
                            [&](const Writes::Rename &rename) { return matches(rename.to); });
    };
    const auto listRename = renameTo([&](const QString &to) { return to == list; });
    const auto versionRename
        = renameTo([](const QString &to) { return to.endsWith(QLatin1String(".version")); });
    QVERIFY2(listRename != writes.renames.cend(), qPrintable(trace));
    QVERIFY2(versionRename != writes.renames.cend(), qPrintable(trace));
    QVERIFY2(versionRename->at < listRename->at,
             qPrintable(QStringLiteral("the list replaced before its version was kept\n") + trace));
    QVERIFY2(!listRename->fromDirty,
             qPrintable(QStringLiteral("renamed before its bytes were synced\n") + trace));
    const QList<qsizetype> syncs = folderSyncs(writes, lists.path());
    QVERIFY2(std::any_of(syncs.cbegin(), syncs.cend(),
                         [&](qsizetype at) { return at > listRename->at; }),
             qPrintable(QStringLiteral("the folder not synced after the rename\n") + trace));
}

QTEST_GUILESS_MAIN(TestDurability)
#include "tst_durability.moc"
