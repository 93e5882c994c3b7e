#include "main_window/listbox/itemarranger.h"

#include "lists/donemark.h"
#include "main_window/accessibility.h"
#include "main_window/language.h"
#include "main_window/listbox/doneitems.h"
#include "main_window/listbox/finder.h"
#include "main_window/listbox/itemcommands.h"
#include "main_window/listbox/listdocument.h"
#include "main_window/notice.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>

ItemArranger::ItemArranger(QWidget *window, const Controls &controls, ItemCommands &items,
                           platform::Dialogs &dialogs, Notice &notice,
                           std::function<bool()> listMayStep)
    : QObject(window)
    , m_window(window)
    , m_controls(controls)
    , m_items(items)
    , m_listMayStep(std::move(listMayStep))
    , m_notice(notice)
    , m_finder(new Finder(window, controls.listBox, items, dialogs, notice))
    , m_viewport(controls.listBox->viewport())
{
    const auto action = [this](const char *name, auto handler) {
        auto *made = new QAction(this);
        made->setObjectName(QLatin1String(name));
        connect(made, &QAction::triggered, this, handler);
        return made;
    };
    m_edit = action("EditItem", [this] { editCaretLine(); });
    m_moveUp = action("MoveUp", [this] { move(-1); });
    m_moveDown = action("MoveDown", [this] { move(1); });
    m_find = action("Find", [this] { m_finder->ask(); });
    m_undo = action("Undo", [this] {
        if (m_listMayStep())
            m_items.undo();
    });
    m_redo = action("Redo", [this] {
        if (m_listMayStep())
            m_items.redo();
    });
    m_copy = action("Copy", [this] { copy(); });
    m_selectAll = action("SelectAll", [this] { m_controls.listBox->selectAll(); });
    retranslateActions();

    QPlainTextEdit *listBox = m_controls.listBox;
    listBox->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(listBox, &QWidget::customContextMenuRequested, this, &ItemArranger::showMenu);
    listBox->installEventFilter(this);
    m_viewport->installEventFilter(this);
    // Before the window's own filter, which adds on Enter: Escape must reach the edit first.
    m_controls.itemBox->installEventFilter(this);
    m_window->installEventFilter(this);
    m_items.setOnEditEnded([this] {
        const language::Captions captions = language::captions();
        m_controls.itemCaption->setText(captions.item);
        m_controls.itemCaption->adjustSize();
        m_controls.addButton->setText(captions.add);
        accessibility::nameControls(*m_window);
    });
}

DoneItems &ItemArranger::addDoneItems(platform::Settings &settings,
                                      std::function<void()> keepShownVersion)
{
    m_doneItems = new DoneItems(m_window, m_controls.listBox, m_items, settings,
                                {[this] { return mayChange(); }, std::move(keepShownVersion)});
    return *m_doneItems;
}

// The item commands go before the window's children: nothing of theirs is called from here.
ItemArranger::~ItemArranger() = default;

void ItemArranger::copy()
{
    QPlainTextEdit *listBox = m_controls.listBox;
    const QTextCursor selection = listBox->textCursor();
    if (!m_items.doneHidden() || !selection.hasSelection()) {
        listBox->copy();
        return;
    }
    // The box would copy the hidden lines too.
    const QTextDocument *document = listBox->document();
    QGuiApplication::clipboard()->setText(
        lists::shownText(m_items.model(), listdocument::placeAt(document, selection.anchor()),
                         listdocument::placeAt(document, selection.position())));
}

bool ItemArranger::mayChange() const
{
    // The Add button is off for a list that is only shown, under the help page, and with no list.
    return m_listMayStep() && m_controls.addButton->isEnabled()
           && !m_controls.itemBox->isReadOnly();
}

void ItemArranger::move(int by)
{
    if (mayChange())
        m_items.moveLines(by);
}

void ItemArranger::edit(qsizetype line)
{
    if (!mayChange())
        return;
    if (m_items.beginEdit(line) == ItemCommands::EditRefusal::TooLong) {
        m_notice.say(
            //: pt_BR: Esta linha é mais longa do que um item pode ser (%1 caracteres) e não
            //: pode ser editada aqui.
            tr("This line is longer than an item can be (%1 characters), so it cannot be "
               "edited here.")
                .arg(ItemCommands::maxItemLength));
        return;
    }
    if (m_items.editedLine())
        showEditCue();
}

void ItemArranger::editCaretLine()
{
    QPlainTextEdit *listBox = m_controls.listBox;
    edit(listdocument::placeAt(listBox->document(), listBox->textCursor().position()).line);
}

void ItemArranger::showEditCue()
{
    // The caption and the button say that Enter replaces the line instead of adding one.
    //: The caption of the item box while it edits a line of the list.
    //: pt_BR: Edi&tar
    m_controls.itemCaption->setText(tr("Edi&t"));
    m_controls.itemCaption->adjustSize();
    //: The Add button while the item box edits a line: it replaces the line.
    //: pt_BR: &Substitui
    m_controls.addButton->setText(tr("&Replace"));
    // Screen readers hear the button and the box by their captions, as they now read.
    accessibility::nameControls(*m_window);
}

void ItemArranger::retranslateActions()
{
    //: pt_BR: &Editar item
    m_edit->setText(tr("&Edit item"));
    m_edit->setShortcut(QKeySequence(Qt::Key_F2));
    //: pt_BR: &Subir
    m_moveUp->setText(tr("Move &up"));
    m_moveUp->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    //: pt_BR: &Descer
    m_moveDown->setText(tr("Move &down"));
    m_moveDown->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    //: pt_BR: &Procurar…
    m_find->setText(tr("&Find…"));
    m_find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    //: pt_BR: Des&fazer
    m_undo->setText(tr("U&ndo"));
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    //: pt_BR: &Refazer
    m_redo->setText(tr("&Redo"));
    m_redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    //: pt_BR: &Copiar
    m_copy->setText(tr("&Copy"));
    m_copy->setShortcut(QKeySequence::Copy);
    //: pt_BR: Selecionar &tudo
    m_selectAll->setText(tr("Select &all"));
    m_selectAll->setShortcut(QKeySequence::SelectAll);
    // The keys are shown in the menu; the box and the window take them themselves.
    for (QAction *each :
         {m_edit, m_moveUp, m_moveDown, m_find, m_undo, m_redo, m_copy, m_selectAll})
        each->setShortcutContext(Qt::WidgetShortcut);
}

void ItemArranger::showMenu(QPoint at)
{
    retranslateActions();
    const bool change = mayChange();
    m_edit->setEnabled(change);
    m_moveUp->setEnabled(change);
    m_moveDown->setEnabled(change);
    m_find->setEnabled(!m_controls.listBox->isHidden());
    m_undo->setEnabled(m_listMayStep() && m_items.model().canUndo());
    m_redo->setEnabled(m_listMayStep() && m_items.model().canRedo());
    m_copy->setEnabled(m_controls.listBox->textCursor().hasSelection());
    QMenu menu(m_controls.listBox);
    menu.setObjectName(QStringLiteral("ListMenu"));
    menu.addActions({m_edit, m_moveUp, m_moveDown});
    menu.addSeparator();
    menu.addAction(m_find);
    menu.addSeparator();
    menu.addActions({m_undo, m_redo});
    menu.addSeparator();
    menu.addActions({m_copy, m_selectAll});
    if (m_doneItems)
        m_doneItems->addTo(menu);
    emit menuShowing(&menu);
    menu.exec(m_controls.listBox->viewport()->mapToGlobal(at));
}

bool ItemArranger::eventFilter(QObject *watched, QEvent *event)
{
    QPlainTextEdit *listBox = m_controls.listBox;
    if (watched == m_window && event->type() == QEvent::LanguageChange) {
        // The window puts its captions back first; an edit's own go over them.
        QTimer::singleShot(0, this, [this] {
            if (m_items.editedLine())
                showEditCue();
        });
        return false;
    }
    if (watched == m_controls.itemBox
        && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && m_items.editedLine()) {
        // Taken from the window's Escape while an edit is open.
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            m_items.cancelEdit();
            listBox->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    if (watched == listBox && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers
            = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (modifiers == Qt::AltModifier
            && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            move(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
        if (key->matches(QKeySequence::Copy)) {
            copy();
            return true;
        }
        if (modifiers == Qt::NoModifier && key->key() == Qt::Key_F2) {
            editCaretLine();
            return true;
        }
        if ((modifiers == Qt::ShiftModifier && key->key() == Qt::Key_F10)
            || (modifiers == Qt::NoModifier && key->key() == Qt::Key_Menu)) {
            showMenu(listBox->cursorRect().center());
            return true;
        }
    }
    if (watched == m_viewport && event->type() == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QTextCursor at = listBox->cursorForPosition(mouse->position().toPoint());
            edit(listdocument::placeAt(listBox->document(), at.position()).line);
            return true;
        }
    }
    return false;
}
