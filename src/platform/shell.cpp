#include "platform/shell.h"

#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QWidget>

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

ShellAnswer withResult(int result)
{
    return {result, 0, {}};
}

/** Hands one answer on, once, and only while the window that asked is still there. */
class Reply
{
public:
    Reply(QWidget *owner, Shell::Answered answered)
        : m_owner(owner)
        , m_hasOwner(owner != nullptr)
        , m_answered(std::move(answered))
    {
    }
    void operator()(const ShellAnswer &answer)
    {
        if (m_done)
            return;
        m_done = true;
        if (m_answered && (!m_hasOwner || m_owner))
            m_answered(answer);
    }

private:
    QPointer<QWidget> m_owner;
    bool m_hasOwner;
    Shell::Answered m_answered;
    bool m_done = false;
};

} // namespace

void DesktopShell::open(QWidget *owner, const QString &target, Answered answered)
{
    auto reply = std::make_shared<Reply>(owner, std::move(answered));
    const QUrl url(target, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        (*reply)(withResult(notFound));
        return;
    }
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        (*reply)(withResult(QDesktopServices::openUrl(url) ? opened : noAssociation));
        return;
    }

    // Owned by nobody: a browser that xdg-open runs in the foreground must outlive the window
    // and even the program, and a QProcess kills its program when it is destroyed.
    auto *process = new QProcess;
    process->setProgram(xdgOpen);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, reply](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         (*reply)({0, cannotStart, process->errorString()});
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, reply](int code, QProcess::ExitStatus status) {
                         if (status == QProcess::CrashExit)
                             (*reply)({0, stopped, process->errorString()});
                         else
                             (*reply)(withResult(fromExitCode(code)));
                         process->deleteLater();
                     });
    // A browser that xdg-open keeps in the foreground has opened the target.
    QTimer::singleShot(m_waitMs, process, [reply] { (*reply)(withResult(opened)); });
    process->start();
}

} // namespace platform
