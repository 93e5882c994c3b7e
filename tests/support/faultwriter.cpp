// Writes a list file the way the window does, in a process the fault tests can limit,
// take rights from or kill:
//   faultwriter PATH SIZE [--fsize BYTES] [--as-nobody]   one write of SIZE characters
//   faultwriter PATH SIZE --forever                        writes two texts by turns
// Prints "ok" or the reason it failed; the exit status is 0 only when the write succeeded.

#include "lists/listfile.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QString listText(qsizetype size, char fill)
{
    // Size 0 is the empty list, written as CR LF alone.
    if (size == 0)
        return {};
    return QStringLiteral("#  ") + QString(std::max<qsizetype>(0, size - 3), QLatin1Char(fill));
}

bool dropRights()
{
    constexpr uid_t nobody = 65534;
    return ::geteuid() != 0 || (::setgid(nobody) == 0 && ::setuid(nobody) == 0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString path = args.at(1);
    const qsizetype size = args.at(2).toLongLong();

    const qsizetype fsizeAt = args.indexOf(QStringLiteral("--fsize"));
    if (fsizeAt > 0 && fsizeAt + 1 < args.size()) {
        // Past the limit a write fails with EFBIG instead of the signal ending us.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = args.at(fsizeAt + 1).toULongLong();
        const rlimit fsize{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &fsize) != 0)
            return 2;
    }
    if (args.contains(QStringLiteral("--as-nobody")) && !dropRights())
        return 2;

    if (args.contains(QStringLiteral("--forever"))) {
        const QString texts[2] = {listText(size, 'a'), listText(size, 'b')};
        std::puts("writing");
        std::fflush(stdout);
        for (unsigned turn = 0;; ++turn)
            lists::writeListFile(path, texts[turn % 2], lists::Encoding::Utf8);
    }

    const lists::WriteResult result
        = lists::writeListFile(path, listText(size, 'n'), lists::Encoding::Utf8);
    std::puts(result.ok ? "ok" : qPrintable(result.error));
    return result.ok ? 0 : 1;
}
