// A process the recovery and trash tests can kill or run without rights:
//   keepchild save FOLDER LISTPATH TEXT           saves one recovery copy, says "saved", waits
//   keepchild churn FOLDER LISTPATH TEXT1 TEXT2   says "saving", saves the two texts by turns
//   keepchild trash PATH [--as-nobody]            deletes a list; prints status, place, reason
//   keepchild plant LINK TARGET [--as-nobody]     makes LINK a symbolic link to TARGET
//   keepchild folder PATH [--as-nobody]           makes the folder PATH

#include "lists/recoverystore.h"
#include "platform/trash.h"

#include <QCoreApplication>
#include <QStringList>

#include <QFile>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool dropRights()
{
    constexpr uid_t nobody = 65534;
    return ::geteuid() != 0 || (::setgid(nobody) == 0 && ::setuid(nobody) == 0);
}

void say(const QString &line)
{
    std::puts(line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Harvolt"));
    QCoreApplication::setApplicationName(QStringLiteral("Molvane"));
    const QStringList args = app.arguments();
    const QString mode = args.value(1);

    if (mode == QLatin1String("save") && args.size() == 5) {
        lists::RecoveryStore store(args.at(2));
        if (!store.save(args.at(3), args.at(4)).ok)
            return 1;
        say(QStringLiteral("saved"));
        for (;;)
            ::pause();
    }
    if (mode == QLatin1String("churn") && args.size() == 6) {
        lists::RecoveryStore store(args.at(2));
        say(QStringLiteral("saving"));
        for (unsigned turn = 0;; ++turn) {
            if (!store.save(args.at(3), args.at(4 + turn % 2)).ok)
                return 1;
        }
    }
    if (mode == QLatin1String("trash") && args.size() >= 3) {
        if (args.contains(QStringLiteral("--as-nobody")) && !dropRights())
            return 2;
        const platform::TrashResult result = platform::moveListToTrash(args.at(2));
        say(QString::number(int(result.status)));
        say(result.location);
        say(result.error);
        return 0;
    }
    if ((mode == QLatin1String("plant") && args.size() >= 4)
        || (mode == QLatin1String("folder") && args.size() >= 3)) {
        if (args.contains(QStringLiteral("--as-nobody")) && !dropRights())
            return 2;
        const QByteArray path = QFile::encodeName(args.at(2));
        if (mode == QLatin1String("plant"))
            return ::symlink(QFile::encodeName(args.at(3)).constData(), path.constData()) == 0 ? 0
                                                                                               : 1;
        return ::mkdir(path.constData(), 0755) == 0 ? 0 : 1;
    }
    return 2;
}
