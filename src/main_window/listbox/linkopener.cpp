/*
 * Finds the link at a place in the list box and hands its target to the shell. A Ctrl+click and
 * the menu both go through linkAt() and open(); the first starts from the character under the
 * pointer, the second from the caret. Links are looked up afresh in the model's line, so no list
 * of them is kept.
 */
#include "main_window/listbox/linkopener.h"

#include "main_window/listbox/itemcommands.h"
#include "main_window/listbox/listdocument.h"
#include "main_window/notice.h"
#include "platform/shell.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

LinkOpener::LinkOpener(QWidget *window, QPlainTextEdit *listBox, const ItemCommands &items,
                       platform::Shell &shell, Notice &notice)
    : QObject(window)
    , m_window(window)
    , m_listBox(listBox)
    , m_items(items)
    , m_shell(shell)
    , m_notice(notice)
    , m_viewport(listBox->viewport())
{
    m_viewport->installEventFilter(this);
}

std::optional<lists::ItemLink> LinkOpener::linkAt(int position) const
{
    const lists::ListPlace place = listdocument::placeAt(m_listBox->document(), position);
    const lists::ListModel &model = m_items.model();
    // A paragraph not yet numbered, as while a large text is being filled in, gives line -1.
    if (place.line < 0 || place.line >= model.lineCount())
        return std::nullopt;
    return lists::linkAt(model.line(place.line), place.column);
}

void LinkOpener::open(const QString &target)
{
    m_shell.open(m_window, target, [this](const platform::ShellAnswer &answer) {
        // Both must hold: no error with a result of 31 is still a failure, told as "31".
        if (answer.error == 0 && answer.result > 32)
            return;
        //: pt_BR: Não foi possível abrir o link (%1).
        m_notice.say(
            tr("The link could not be opened (%1).")
                .arg(answer.error != 0 ? answer.errorText : QString::number(answer.result)));
    });
}

void LinkOpener::addToMenu(QMenu *menu)
{
    const std::optional<lists::ItemLink> link = linkAt(m_listBox->textCursor().position());
    menu->addSeparator();
    //: pt_BR: Abrir link
    QAction *action = menu->addAction(tr("Open link"));
    action->setObjectName(QStringLiteral("OpenLink"));
    action->setEnabled(link.has_value());
    if (link) {
        // Copied for the action, which fires after this function has returned.
        const QString target = link->target;
        connect(action, &QAction::triggered, this, [this, target] { open(target); });
    }
}

bool LinkOpener::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton
            && (mouse->modifiers() & Qt::ControlModifier) == Qt::ControlModifier) {
            const int position = listdocument::characterAt(m_listBox, mouse->position().toPoint());
            if (const std::optional<lists::ItemLink> link = linkAt(position)) {
                open(link->target);
                // Keeps the press from the box, so the caret stays; a Ctrl+click off a link goes
                // on to it.
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
