#pragma once

#include <QByteArray>
#include <QProcess>

/** How a program the test started ended: its exit code (-1 for a crash or a hang) and output. */
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

/** Waits for a started program to end, killing it where it runs past the bound. */
inline Run finishRun(QProcess &process, int boundMs)
{
    Run result;
    if (!process.waitForFinished(boundMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}
