/*
 * Offers the done-item commands through menu actions and a window-wide key, and passes them on to
 * ItemCommands. Whatever changes the list asks mayChange first, at the moment it runs; hiding
 * alters only the view, so it needs no leave and is stored in the settings.
 */
#include "main_window/listbox/doneitems.h"

#include "app/settings.h"
#include "lists/donemark.h"
#include "main_window/listbox/itemcommands.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShortcut>

DoneItems::DoneItems(QWidget *window, QPlainTextEdit *listBox, ItemCommands &items,
                     platform::Settings &settings, Needs needs)
    : QObject(window)
    , m_listBox(listBox)
    , m_items(items)
    , m_settings(settings)
    , m_needs(std::move(needs))
{
    const auto action = [this](const char *name, auto handler) {
        auto *made = new QAction(this);
        made->setObjectName(QLatin1String(name));
        connect(made, &QAction::triggered, this, handler);
        return made;
    };
    m_done = action("MarkDone", [this] { toggle(); });
    m_hide = action("HideDone", [this](bool checked) { setHidden(checked); });
    m_hide->setCheckable(true);
    m_remove = action("RemoveDone", [this] { removeDone(); });
    m_hiddenCount = new QAction(this);
    m_hiddenCount->setObjectName(QStringLiteral("DoneHiddenCount"));
    m_hiddenCount->setEnabled(false);
    retranslate();

    // From anywhere in the window, as typing goes to the item box after each command.
    auto *key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), window);
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, this, [this] { toggle(); });

    // setChecked does not emit triggered, so setHidden does not run here: the stored choice is
    // applied directly and not written back.
    const bool hidden = m_settings.hidesDone();
    m_hide->setChecked(hidden);
    m_items.setDoneHidden(hidden);
}

DoneItems::~DoneItems() = default;

void DoneItems::retranslate()
{
    //: Marks the selected items done, or open again.
    //: pt_BR: Feit&o
    m_done->setText(tr("D&one"));
    m_done->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // The menu entry only displays the key. With a window-wide context it would clash with the
    // QShortcut on the same keys, and Qt activates neither of two ambiguous shortcuts.
    m_done->setShortcutContext(Qt::WidgetShortcut);
    //: pt_BR: Oc&ultar itens feitos
    m_hide->setText(tr("&Hide done items"));
    //: pt_BR: Re&mover itens feitos
    m_remove->setText(tr("Re&move done items"));
}

void DoneItems::addTo(QMenu &menu)
{
    // The texts are set again for each menu, so a language changed since then shows.
    retranslate();
    const bool change = m_needs.mayChange();
    m_done->setEnabled(change);
    m_remove->setEnabled(change);
    menu.addSeparator();
    menu.addActions({m_done, m_hide, m_remove});
    if (m_items.doneHidden()) {
        //: pt_BR: Itens feitos ocultos: %1
        m_hiddenCount->setText(tr("Done items hidden: %1").arg(m_items.model().doneCount()));
        menu.addAction(m_hiddenCount);
    }
}

void DoneItems::toggle()
{
    if (m_needs.mayChange())
        m_items.toggleDone();
}

void DoneItems::setHidden(bool hidden)
{
    m_hide->setChecked(hidden);
    m_items.setDoneHidden(hidden);
    m_settings.setHidesDone(hidden);
}

void DoneItems::removeDone()
{
    // With no done items it stops here, so no earlier version is kept for a removal that would do
    // nothing.
    if (!m_needs.mayChange() || m_items.model().doneCount() == 0)
        return;
    // Must come before the removal, or the version kept would already lack the items.
    m_needs.keepShownVersion();
    m_items.removeDone();
}

void DoneItems::toggleLine(qsizetype line)
{
    // The order matters: the line number is checked against the count before that line is read.
    if (m_needs.mayChange() && !m_items.busy() && line < m_items.model().lineCount()
        && lists::isItem(m_items.model().line(line)))
        m_items.toggleDone(line);
}
