/*
 * Moves the selected lines to another list of the catalogue, sorts the shown list, and tells the
 * user how a move, its undo or its redo went. The shortcut asks for the target in a dialog and the
 * menu offers one action per list; both end in moveTo(), which leaves the writing and the edit to
 * ItemCommands. Undo and redo do not start here: their outcome comes back through the callback set
 * in the constructor. Commands that change the list ask m_mayChange first.
 */
#include "main_window/listbox/itemmover.h"

#include "lists/listmove.h"
#include "main_window/catalogue/catalogueview.h"
#include "main_window/listbox/itemcommands.h"
#include "main_window/notice.h"
#include "main_window/shownlist/shownlist.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QShortcut>

ItemMover::ItemMover(QWidget *window, ItemCommands &items, CatalogueView &catalogue,
                     ShownList &shown, platform::Dialogs &dialogs, Notice &notice,
                     std::function<bool()> mayChange)
    : QObject(window)
    , m_window(window)
    , m_items(items)
    , m_catalogue(catalogue)
    , m_shown(shown)
    , m_dialogs(dialogs)
    , m_notice(notice)
    , m_mayChange(std::move(mayChange))
{
    auto *keys = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), window);
    keys->setContext(Qt::WindowShortcut);
    connect(keys, &QShortcut::activated, this, &ItemMover::askAndMove);
    m_items.setOnOtherList(
        [this](const lists::StepAcross &across, bool undone) { tellOtherList(across, undone); });
}

QStringList ItemMover::otherLists() const
{
    QStringList others;
    for (const QString &entry : m_catalogue.entries()) {
        // Compared by file, not by entry text, so that the shown list is never offered as its own
        // target.
        if (m_catalogue.fileOfEntry(entry) != m_shown.arquivo())
            others.append(entry);
    }
    return others;
}

void ItemMover::askAndMove()
{
    if (!m_mayChange())
        return;
    const QStringList others = otherLists();
    if (others.isEmpty()) {
        //: pt_BR: Não há outra lista para onde mover.
        m_notice.sayBriefly(tr("There is no other list to move to."));
        return;
    }
    //: pt_BR: Mover para qual lista?
    const QString prompt = tr("Move to which list?");
    const std::optional<int> chosen = m_dialogs.chooseItem(m_window, {}, prompt, others);
    // The answer is an index into `others`, so the same list must serve for the dialog and the
    // lookup; no answer, or one out of range, moves nothing.
    if (chosen && *chosen >= 0 && *chosen < others.size())
        moveTo(others.at(*chosen));
}

void ItemMover::moveTo(const QString &entry)
{
    const QString fileName = m_catalogue.fileOfEntry(entry);
    // Asked again, since a menu action runs some time after the menu was built and the state or
    // the shown list may have changed by then.
    if (!m_mayChange() || fileName.isEmpty() || fileName == m_shown.arquivo())
        return;
    const std::optional<lists::WriteResult> moved
        = m_items.moveToList(m_shown.list().pathOf(fileName));
    // No result means that no command could run, so nothing was tried and there is nothing to
    // tell; a failed write does give a result, with its error.
    if (!moved)
        return;
    if (moved->ok) {
        //: pt_BR: Movido para %1.
        m_notice.say(tr("Moved to %1.").arg(entry));
    } else {
        //: pt_BR: Não movido: %1 não pode ser gravada (%2).
        m_notice.say(tr("Not moved: %1 cannot be written (%2).").arg(entry, moved->error));
    }
}

void ItemMover::sort()
{
    if (!m_mayChange())
        return;
    // Kept first, as Clear keeps what it takes away.
    m_shown.keepShownVersion();
    // The result is not used: a list already in order stays as it is, without a notice.
    m_items.sort();
}

void ItemMover::addToMenu(QMenu *menu)
{
    // Read once, as the menu is built, to grey out the actions; moveTo() and sort() ask again when
    // chosen.
    const bool change = m_mayChange();
    menu->addSeparator();
    //: pt_BR: Mover para
    QMenu *lists = menu->addMenu(tr("Move to"));
    lists->menuAction()->setObjectName(QStringLiteral("MoveTo"));
    const QStringList others = otherLists();
    lists->setEnabled(change && !others.isEmpty());
    // The entry is captured by value because the action runs after this loop and its list are
    // gone.
    for (const QString &entry : others)
        lists->addAction(entry, this, [this, entry] { moveTo(entry); });
    //: pt_BR: Ordenar de A a Z
    QAction *sortAction = menu->addAction(tr("Sort A to Z"), this, &ItemMover::sort);
    sortAction->setObjectName(QStringLiteral("SortAToZ"));
    sortAction->setEnabled(change);
}

QString ItemMover::entryOfPath(const QString &path) const
{
    // Only the file name is matched, without its folder. A file that no entry stands for is shown
    // by that name, so a notice always has something to call the list.
    QString fileName = QFileInfo(path).fileName();
    for (const QString &entry : m_catalogue.entries()) {
        if (m_catalogue.fileOfEntry(entry) == fileName)
            return entry;
    }
    return fileName;
}

void ItemMover::tellOtherList(const lists::StepAcross &across, bool undone)
{
    const QString entry = entryOfPath(across.sent->path);
    // The other list's write decides the message: when it failed, the step is told as not done,
    // with the error; `undone` only picks between the undo and redo wording.
    if (!across.other.ok) {
        const QString why = across.other.error;
        if (undone) {
            //: pt_BR: Não desfeito: %1 não pode ser gravada (%2).
            m_notice.say(tr("Not undone: %1 cannot be written (%2).").arg(entry, why));
        } else {
            //: pt_BR: Não refeito: %1 não pode ser gravada (%2).
            m_notice.say(tr("Not redone: %1 cannot be written (%2).").arg(entry, why));
        }
    } else if (undone) {
        //: pt_BR: Retirado de volta de %1.
        m_notice.say(tr("Taken back out of %1.").arg(entry));
    } else {
        //: pt_BR: Movido de novo para %1.
        m_notice.say(tr("Moved to %1 again.").arg(entry));
    }
}
