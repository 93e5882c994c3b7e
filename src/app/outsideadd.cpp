#include "app/outsideadd.h"

#include "app/commandline.h"
#include "app/singleinstance.h"
#include "app/statedirectory.h"
#include "lists/appenditem.h"
#include "lists/catalogue.h"
#include "lists/listname.h"
#include "lists/versionhistory.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <functional>
#include <sys/stat.h>

namespace outside {

namespace {

QString said(const QString &text)
{
    return QStringLiteral("molvane: ") + text;
}

AddOutcome refused(const QString &text)
{
    return {1, said(text)};
}

/**
 * What a file that is only ever shown is, for "cannot write": a link or a FIFO planted where a
 * list was is named as what it is. translate gives the text in the language shown.
 */
QString shownOnlyReason(const QString &path, lists::Unwritable why,
                        const std::function<QString(const char *)> &translate)
{
    if (why == lists::Unwritable::HoldsNul)
        //: pt_BR: ele contém caracteres NUL, e por isso só é mostrado
        return translate(
            QT_TRANSLATE_NOOP("commandline", "it holds NUL characters, so it is only shown"));
    if (why == lists::Unwritable::LinkOfAnother)
        //: pt_BR: é um link feito por outro usuário numa pasta em que outros podem gravar, e não
        //: é seguido
        return translate(QT_TRANSLATE_NOOP("commandline",
                                           "it is a link another user made in a folder others "
                                           "may write, which is not followed"));
    const QByteArray native = QFile::encodeName(path);
    struct stat name = {};
    struct stat target = {};
    const bool isLink = ::lstat(native.constData(), &name) == 0 && S_ISLNK(name.st_mode);
    QString kind;
    if (::stat(native.constData(), &target) != 0)
        //: pt_BR: algo que não é um arquivo
        kind = translate(QT_TRANSLATE_NOOP("commandline", "something that is not a file"));
    else if (S_ISFIFO(target.st_mode))
        //: pt_BR: um FIFO (pipe com nome)
        kind = translate(QT_TRANSLATE_NOOP("commandline", "a FIFO (a named pipe)"));
    else if (S_ISDIR(target.st_mode))
        //: pt_BR: uma pasta
        kind = translate(QT_TRANSLATE_NOOP("commandline", "a folder"));
    else if (S_ISSOCK(target.st_mode))
        //: pt_BR: um socket
        kind = translate(QT_TRANSLATE_NOOP("commandline", "a socket"));
    else
        //: pt_BR: um dispositivo
        kind = translate(QT_TRANSLATE_NOOP("commandline", "a device"));
    if (isLink)
        //: pt_BR: é um link para %1, não um arquivo de lista
        return translate(QT_TRANSLATE_NOOP("commandline", "it is a link to %1, not a list file"))
            .arg(kind);
    //: pt_BR: é %1, não um arquivo de lista
    return translate(QT_TRANSLATE_NOOP("commandline", "it is %1, not a list file")).arg(kind);
}

AddOutcome appendHere(const QString &path, const QString &listName, const QStringList &items,
                      qsizetype from)
{
    // The list as it was goes to its history before the first item replaces it, as a window
    // would keep it; a history that cannot take it does not stop the item. It needs no sync:
    // an append keeps every line of it in the list, which is synced.
    lists::VersionHistory history(platform::historyDirectory(), &QDateTime::currentDateTime);
    history.keepUnsynced();
    const auto keepVersion = [&](const QString &before) {
        if (!before.isEmpty())
            history.keep(QFileInfo(path).absoluteFilePath(), before);
    };
    for (qsizetype i = from; i < items.size(); ++i) {
        const lists::AppendResult result = lists::appendItem(
            path, items.at(i), i == from ? keepVersion : std::function<void(const QString &)>());
        switch (result.status) {
        case lists::AppendResult::Added:
            break;
        case lists::AppendResult::TooLong:
            return refused(
                platform::terminalText(
                    QT_TRANSLATE_NOOP("commandline", "An item holds at most %1 characters."))
                    .arg(lists::longestItem));
        case lists::AppendResult::ListFull:
            //: pt_BR: a lista "%1" está cheia: o Add não acrescenta mais nada a ela.
            return refused(
                platform::terminalText(QT_TRANSLATE_NOOP("commandline",
                                                         "the list \"%1\" is full: Add takes no "
                                                         "more items into it."))
                    .arg(listName.isEmpty() ? lists::defaultEntry() : listName));
        case lists::AppendResult::Failed:
            //: pt_BR: não foi possível gravar "%1": %2.
            return refused(
                platform::terminalText(QT_TRANSLATE_NOOP("commandline", "cannot write \"%1\": %2."))
                    .arg(QDir::toNativeSeparators(path),
                         result.unwritable == lists::Unwritable::No
                             ? result.write.error
                             : shownOnlyReason(path, result.unwritable, &platform::terminalText)));
        }
    }
    return {};
}

} // namespace

std::optional<QString> listFileOf(const QString &folder, const QString &listName)
{
    lists::FileList files;
    files.setPath(folder);
    files.refresh();
    if (listName.isEmpty() || listName == lists::defaultEntry() || lists::isDefaultName(listName))
        return files.fileOfEntry(lists::defaultEntry());
    const QString file = files.fileOfEntry(listName);
    if (files.files().contains(file))
        return file;
    return std::nullopt;
}

QString noListMessage(const QString &listName)
{
    //: pt_BR: nenhuma lista %1
    return said(
        platform::terminalText(QT_TRANSLATE_NOOP("commandline", "no list %1")).arg(listName));
}

QStringList listNames(const QString &folder)
{
    lists::FileList files;
    files.setPath(folder);
    files.refresh();
    return lists::catalogueEntries(files.files());
}

platform::OutsideAdd appendToUnshownList(const QString &path, const QString &item,
                                         const QString &fullMessage)
{
    const lists::AppendResult result = lists::appendItem(path, item);
    if (result.status == lists::AppendResult::Added)
        return {platform::OutsideAdd::Added, {}};
    if (result.status == lists::AppendResult::ListFull)
        return {platform::OutsideAdd::Refused, fullMessage};
    if (result.unwritable != lists::Unwritable::No) {
        // In the window's language, as the window answers.
        const QString why = shownOnlyReason(path, result.unwritable, [](const char *text) {
            return QCoreApplication::translate("commandline", text);
        });
        return {platform::OutsideAdd::Refused,
                QCoreApplication::translate("commandline", "cannot write \"%1\": %2.")
                    .arg(QDir::toNativeSeparators(path), why)};
    }
    return {platform::OutsideAdd::Refused, result.write.error};
}

AddOutcome addItems(const QString &folder, const QString &listName, const QStringList &items,
                    const platform::ReachWindowBus &reachBus)
{
    const std::optional<QString> file = listFileOf(folder, listName);
    if (!file)
        return {2, noListMessage(listName)};
    const QString path = QDir(folder).filePath(*file);

    // Long enough for twenty at once to take their turns, short enough for a shortcut.
    QDeadlineTimer deadline(30000);
    std::optional<QDeadlineTimer> unanswered;
    const platform::WindowBus *bus = nullptr;
    qsizetype next = 0;
    while (next < items.size()) {
        platform::SingleInstance guard(folder);
        if (guard.isFirst())
            return appendHere(path, listName, items, next);
        if (guard.heldByWindow()) {
            if (!bus) {
                QString problem;
                bus = reachBus(&problem);
                if (!bus) {
                    //: pt_BR: a janela aberta nesta pasta não pode ser alcançada: %1; acrescente o
                    //: item nela.
                    return refused(platform::terminalText(
                                       QT_TRANSLATE_NOOP("commandline",
                                                         "the window open on this folder cannot be "
                                                         "reached: %1; add the item there."))
                                       .arg(problem));
                }
            }
            const platform::OutsideAdd answer = guard.askFirstToAdd(*bus, listName, items.at(next));
            switch (answer.status) {
            case platform::OutsideAdd::Added:
                ++next;
                unanswered.reset();
                continue;
            case platform::OutsideAdd::Refused:
                return refused(answer.message);
            case platform::OutsideAdd::NoList:
                return {2, noListMessage(listName)};
            case platform::OutsideAdd::Busy:
                break;
            case platform::OutsideAdd::Unreached:
                // A window that is still starting takes its name on the bus in a moment.
                if (!unanswered)
                    unanswered = QDeadlineTimer(15000);
                if (!bus->connected() || unanswered->hasExpired()) {
                    //: pt_BR: a janela aberta nesta pasta não responde (sem barramento de sessão?);
                    //: acrescente o item nela.
                    return refused(platform::terminalText(QT_TRANSLATE_NOOP(
                        "commandline", "the window open on this folder does not answer (no "
                                       "session bus?); add the item there.")));
                }
                break;
            }
        }
        if (deadline.hasExpired()) {
            //: pt_BR: a pasta das listas continua ocupada por outra cópia; tente de novo.
            return refused(platform::terminalText(QT_TRANSLATE_NOOP(
                "commandline", "the lists folder stays busy with another copy; try again.")));
        }
        // Another `--add` holds the guard for the moment of its write: take turns at random.
        QThread::msleep(5 + QRandomGenerator::global()->bounded(20));
    }
    return {};
}

} // namespace outside
