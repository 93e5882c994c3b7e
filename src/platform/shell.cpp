#include "platform/shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

namespace platform {

namespace {

constexpr int opened = 42;
constexpr int notFound = 2;
constexpr int refused = 29;
constexpr int noAssociation = 31;
// The shell's own breakdowns, numbered apart from the answers above.
constexpr int cannotStart = 53;
constexpr int stopped = 51;

// xdg-open's exit codes: 1 bad arguments, 2 no such file, 3 no tool for it, 4 action failed.
int fromExitCode(int code)
{
    switch (code) {
    case 0:
        return opened;
    case 1:
    case 2:
        return notFound;
    case 3:
        return noAssociation;
    default:
        return refused;
    }
}

ShellAnswer answered(int result)
{
    return {result, 0, {}};
}

} // namespace

ShellAnswer DesktopShell::open(QWidget *, const QString &target)
{
    const QUrl url(target, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return answered(notFound);
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty())
        return answered(QDesktopServices::openUrl(url) ? opened : noAssociation);

    // Owned by nobody: a browser that xdg-open runs in the foreground must outlive this call
    // and even the program, and a QProcess kills its program when it is destroyed.
    auto process = std::make_unique<QProcess>();
    process->setProgram(xdgOpen);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    ShellAnswer answer;
    if (!process->waitForStarted()) {
        answer = {0, cannotStart, process->errorString()};
    } else if (!process->waitForFinished(m_waitMs)) {
        QProcess *running = process.release();
        QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
        return answered(opened);
    } else if (process->exitStatus() == QProcess::CrashExit) {
        answer = {0, stopped, process->errorString()};
    } else {
        answer = answered(fromExitCode(process->exitCode()));
    }
    return answer;
}

} // namespace platform
