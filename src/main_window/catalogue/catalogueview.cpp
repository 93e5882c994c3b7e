#include "main_window/catalogue/catalogueview.h"

#include "lists/listname.h"
#include "main_window/catalogue/catalogueaccess.h"
#include "main_window/catalogue/listflows.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>

namespace {

// The view changes itself while one lives: what it does raises no pick.
class Setting
{
public:
    explicit Setting(bool &flag)
        : m_flag(flag)
        , m_was(flag)
    {
        m_flag = true;
    }
    ~Setting() { m_flag = m_was; }
    Setting(const Setting &) = delete;
    Setting &operator=(const Setting &) = delete;

private:
    bool &m_flag;
    bool m_was;
};

} // namespace

CatalogueView::CatalogueView(QListWidget *list, QObject *parent)
    : QObject(parent)
    , m_list(list)
{
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            userPicked();
    });
    // A click on the entry already highlighted changes no row, yet it is a click all the same.
    connect(m_list, &QListWidget::itemClicked, this, &CatalogueView::userPicked);
    m_list->installEventFilter(this);
    // The first entry of the catalogue's menu; the window adds its own after it.
    m_rename = new QAction(ListFlows::renameActionText(), m_list);
    m_rename->setObjectName(QStringLiteral("RenameList"));
    m_rename->setShortcut(QKeySequence(Qt::Key_F2));
    m_rename->setShortcutContext(Qt::WidgetShortcut);
    connect(m_rename, &QAction::triggered, this, &CatalogueView::renameAsked);
    m_list->addAction(m_rename);
}

const QStringList &CatalogueView::reread()
{
    m_files.refresh();
    showRead();
    return m_files.files();
}

void CatalogueView::showRead()
{
    const QStringList shown = lists::catalogueEntries(m_files.files());
    if (shown == entries()) {
        highlight(m_highlighted);
        return;
    }
    // Filled anew at the same scroll: emptying the view would scroll it to the top, and the
    // next click would land on whatever entry came under the pointer.
    const Setting setting(m_setting);
    QScrollBar *scroll = m_list->verticalScrollBar();
    const int at = scroll->value();
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    m_list->addItems(shown);
    scroll->setValue(at);
    m_list->setUpdatesEnabled(true);
    highlight(m_highlighted);
}

QStringList CatalogueView::entries() const
{
    QStringList result;
    result.reserve(m_list->count());
    for (int i = 0; i < m_list->count(); ++i)
        result.append(m_list->item(i)->text());
    return result;
}

void CatalogueView::highlight(const QString &fileName)
{
    const Setting setting(m_setting);
    m_highlighted = fileName;
    // The default list keeps its name: nothing to offer.
    m_rename->setEnabled(!fileName.isEmpty() && !lists::isDefaultFile(fileName));
    int row = -1;
    if (!fileName.isEmpty()) {
        // Only the list's own entry: one in another letter case is another list.
        const QStringList shown = entries();
        const qsizetype index = lists::entryIndexOf(shown, fileName);
        const QString own
            = lists::isDefaultFile(fileName) ? lists::defaultEntry() : lists::nameOfFile(fileName);
        if (index >= 0 && shown.at(index) == own)
            row = int(index);
    }
    if (m_list->currentRow() != row)
        m_list->setCurrentRow(row);
    if (row >= 0)
        m_list->scrollToItem(m_list->item(row), QAbstractItemView::EnsureVisible);
}

QString CatalogueView::highlightedFile() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item ? m_files.fileOfEntry(item->text()) : QString();
}

void CatalogueView::userPicked()
{
    if (m_setting)
        return;
    const QListWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    emit picked(m_files.fileOfEntry(item->text()));
    // Whatever the window made of the pick, the entry of the list shown is the one lit.
    highlight(m_highlighted);
}

bool CatalogueView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::LanguageChange)
        m_rename->setText(ListFlows::renameActionText());
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        if (catalogueaccess::openMenuByKey(m_list, event))
            return true;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F2) {
            emit renameAsked();
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            emit deleteAsked();
            return true;
        }
        if (passTyping(key))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool CatalogueView::passTyping(QKeyEvent *event)
{
    if (!m_itemBox)
        return false;
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const QString text = event->text();
    const bool typed = !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & commands);
    if (!typed && event->key() != Qt::Key_Backspace && !event->matches(QKeySequence::Paste))
        return false;
    m_itemBox->setFocus(Qt::OtherFocusReason);
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), text, event->isAutoRepeat(),
                   ushort(event->count()));
    QCoreApplication::sendEvent(m_itemBox, &copy);
    return true;
}
