// `molvane --add` with no window beside the peer users compare it with: Taskwarrior's
// `task add`, each in a fresh data folder, alternating, by wall time and, where valgrind is
// there, by instructions (which a loaded machine does not change).

#include "figures.h"
#include "windows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace bench {

namespace {

struct Command
{
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;
};

/** A fresh data folder for each peer: Molvane's lists folder and state, Taskwarrior's data. */
struct FreshFolders
{
    QTemporaryDir dir;
    Command molvane;
    Command task;

    explicit FreshFolders(const QString &taskProgram)
    {
        const QString lists = dir.filePath(QStringLiteral("lists"));
        QDir().mkpath(lists);
        writeFile(QDir(lists).filePath(QStringLiteral("Molvane3.mv3")), listBytes(1000));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("state")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           dir.filePath(QStringLiteral("config")));
        molvane
            = {QStringLiteral(MOLVANE_PROGRAM),
               {QStringLiteral("--lists"), lists, QStringLiteral("--add"), QStringLiteral("milk")},
               environment};

        // Its own settings file, naming the data folder, so that it asks nothing.
        const QString data = dir.filePath(QStringLiteral("task"));
        QDir().mkpath(data);
        const QString rc = dir.filePath(QStringLiteral("taskrc"));
        writeFile(rc, "data.location=" + QFile::encodeName(data) + "\nverbose=nothing\n");
        environment.insert(QStringLiteral("TASKRC"), rc);
        task = {taskProgram, {QStringLiteral("add"), QStringLiteral("milk")}, environment};
    }
};

double timedMs(const Command &command)
{
    QProcess child;
    child.setProcessEnvironment(command.environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(command.program, command.arguments);
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        qFatal("%s failed", qPrintable(command.program));
    return double(clock.nsecsElapsed()) / 1e6;
}

/** The instructions the command runs, counted by callgrind; 0 where it cannot be counted. */
double instructions(const QString &valgrind, const Command &command)
{
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("callgrind.out"));
    QProcess child;
    child.setProcessEnvironment(command.environment);
    child.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    child.start(valgrind,
                QStringList{QStringLiteral("--tool=callgrind"),
                            QStringLiteral("--callgrind-out-file=") + file, command.program}
                    + command.arguments);
    if (!child.waitForFinished(300000) || child.exitCode() != 0)
        return 0;
    QFile counts(file);
    if (!counts.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : counts.readAll().split('\n')) {
        if (line.startsWith("totals:") || line.startsWith("summary:"))
            return line.split(' ').value(1).toDouble();
    }
    return 0;
}

} // namespace

QList<Row> peerAddFigures(const Runs &runs)
{
    const QString group = QStringLiteral("an item added from the shell, no window, fresh folders");
    const QString task = QStandardPaths::findExecutable(QStringLiteral("task"));
    if (task.isEmpty()) {
        std::fprintf(stderr, "skipped: task add needs Taskwarrior (package taskwarrior)\n");
        return {};
    }
    QList<double> molvaneMs, taskMs;
    // Alternating, so that the machine's moods fall on both alike.
    for (int i = 0; i < std::max(5, runs.startup); ++i) {
        const FreshFolders folders(task);
        molvaneMs.append(timedMs(folders.molvane));
        taskMs.append(timedMs(folders.task));
    }
    QList<Row> rows{{group, QStringLiteral("molvane --add to a 1 KB list"), median(molvaneMs),
                     QStringLiteral("task add (Taskwarrior)"), median(taskMs),
                     QStringLiteral("ms")}};
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty()) {
        std::fprintf(stderr, "skipped: instructions of --add need valgrind (package valgrind)\n");
        return rows;
    }
    const FreshFolders folders(task);
    const double molvane = instructions(valgrind, folders.molvane);
    const double taskAdd = instructions(valgrind, folders.task);
    if (molvane > 0 && taskAdd > 0) {
        rows.append({group, QStringLiteral("molvane --add, instructions (callgrind)"),
                     molvane / 1e6, QStringLiteral("task add, instructions"), taskAdd / 1e6,
                     QStringLiteral("M")});
    }
    return rows;
}

} // namespace bench
