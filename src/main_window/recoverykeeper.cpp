#include "main_window/recoverykeeper.h"

#include "lists/listname.h"
#include "lists/syncnames.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFileInfo>

RecoveryKeeper::RecoveryKeeper(const QString &folder, const QString &base,
                               std::function<Shown()> shown, QObject *parent)
    : QObject(parent)
    , m_store(folder, base)
    , m_shown(std::move(shown))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::settle);
}

void RecoveryKeeper::changed()
{
    m_kept = false;
    // Counted from the first change not yet kept: a steady stream of changes never holds it off.
    if (!m_timer.isActive())
        m_timer.start();
}

void RecoveryKeeper::settle()
{
    m_timer.stop();
    const Shown shown = m_shown();
    // The text as the file holds it needs no copy, and so has none to offer back.
    m_kept = false;
    if (shown.listPath.isEmpty())
        return;
    if (shown.text == shown.fileText) {
        m_store.remove(shown.listPath);
        m_hashedBytes.clear();
        return;
    }
    lists::RecoveryBase base;
    if (!shown.fileExists || shown.fileBytes.isEmpty()) {
        base = lists::RecoveryBase::of(shown.fileExists, shown.fileBytes);
    } else if (m_hashedBytes.isSharedWith(shown.fileBytes)) {
        base = m_base;
    } else {
        base = lists::RecoveryBase::of(true, shown.fileBytes);
        m_hashedBytes = shown.fileBytes;
        m_base = base;
    }
    const lists::RecoverySave saved = m_store.save(shown.listPath, shown.text, base);
    m_kept = saved.ok;
    if (!saved.ok && saved.firstFailure)
        emit failed(m_store.folder(), saved.error);
}

void RecoveryKeeper::drop(const QString &listPath)
{
    m_timer.stop();
    m_store.remove(listPath);
}

bool RecoveryKeeper::offerAtStart(
    QWidget *window, platform::Dialogs &dialogs, const QString &directory,
    const std::function<bool(const QString &fileName, const QString &text)> &restore)
{
    using Answer = platform::Dialogs::Answer;
    bool restored = false;
    bool added = false;
    for (const lists::RecoveryCopy &copy : m_store.pending()) {
        const QString fileName = QFileInfo(copy.listPath).fileName();
        // A copy of another folder's list waits for a run on that folder.
        if (copy.listPath != QFileInfo(QDir(directory).filePath(fileName)).absoluteFilePath())
            continue;
        const lists::RecoveryOffer offer = lists::offerFor(copy);
        if (offer == lists::RecoveryOffer::Drop) {
            drop(copy.listPath); // written after all
            continue;
        }
        if (offer != lists::RecoveryOffer::Restore) {
            added = keepAside(window, dialogs, copy, offer) || added;
            continue;
        }
        // One list is shown at a time: any other copy to restore is offered at the next start.
        if (restored)
            continue;
        //: pt_BR: O Molvane terminou da última vez sem gravar a lista "%1". Uma cópia de
        //: recuperação guardou as alterações.\nRestaurá-las?
        const QString question = tr("Molvane ended last time without saving the list \"%1\". "
                                    "A recovery copy kept the changes.\nRestore them?")
                                     .arg(fileName);
        if (dialogs.message(window, question, platform::Dialogs::Style::YesNoExclamation, {},
                            Answer::Yes)
            != Answer::Yes) {
            drop(copy.listPath);
            continue;
        }
        restored = true;
        if (!restore(fileName, copy.text))
            break;
    }
    return added;
}

bool RecoveryKeeper::keepAside(QWidget *window, platform::Dialogs &dialogs,
                               const lists::RecoveryCopy &copy, lists::RecoveryOffer offer)
{
    using Answer = platform::Dialogs::Answer;
    using Style = platform::Dialogs::Style;
    const QFileInfo list(copy.listPath);
    const QString fileName = list.fileName();
    const QString aside
        = lists::recoveredVersionName(lists::nameOfFile(fileName), copy.saved, list.path());
    QString question;
    if (offer == lists::RecoveryOffer::AsideDeleted) {
        //: pt_BR: A lista "%1" foi excluída enquanto o Molvane estava fechado, mas uma cópia de
        //: recuperação guardou alterações dela que nunca foram gravadas.\nGuardá-las como a
        //: lista "%2"?
        question = tr("The list \"%1\" was deleted while Molvane was closed, but a recovery copy "
                      "kept changes to it that were never saved.\nKeep them as the list \"%2\"?")
                       .arg(fileName, aside);
    } else {
        //: pt_BR: O Molvane terminou da última vez sem gravar a lista "%1", e o arquivo dela
        //: não está mais como o Molvane o leu: outro programa pode tê-lo alterado. A lista
        //: fica como está.\nGuardar as alterações não gravadas como a lista "%2"?
        question = tr("Molvane ended last time without saving the list \"%1\", and its file is "
                      "no longer as Molvane read it: another program may have changed it. The "
                      "list stays as it is.\nKeep the unsaved changes as the list \"%2\"?")
                       .arg(fileName, aside);
    }
    if (dialogs.message(window, question, Style::YesNoExclamation, {}, Answer::Yes)
        != Answer::Yes) {
        drop(copy.listPath);
        return false;
    }
    const lists::KeptRecovery kept = lists::keepRecoveredCopy(copy);
    if (!kept.ok) {
        //: pt_BR: As alterações não gravadas da lista "%1" não puderam ser guardadas como uma
        //: lista própria: %2.\nA cópia de recuperação fica para a próxima vez.
        dialogs.message(window,
                        tr("The unsaved changes of the list \"%1\" could not be kept as a list of "
                           "their own: %2.\nThe recovery copy stays for the next start.")
                            .arg(fileName, kept.error),
                        Style::Error);
        return false;
    }
    drop(copy.listPath);
    return true;
}
