/*
 * Replaces Qt's default accessible interfaces for a list widget, a number label and a text box's
 * viewport, and turns Shift+F10 into a context menu event. The expose functions set a property on
 * the widget through mark(), which also installs factory(); when Qt next asks for the widget's
 * interface, factory() reads that property and builds the matching class. CatalogueAccessible
 * makes an EntryAccessible for an item when asked for it, and drops them all before items leave
 * the model, since an entry holds a bare item pointer.
 */
#include "main_window/catalogue/catalogueaccess.h"

#include <QAbstractScrollArea>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QWindow>

namespace catalogueaccess {

namespace {

// Lends its name as the translation context for the texts here, as the accessible classes are not
// QObjects with a tr() of their own.
class Catalogue
{
    Q_DECLARE_TR_FUNCTIONS(Catalogue)
};

// Dynamic properties that mark() sets and factory() reads: which one a widget carries decides the
// interface it gets.
constexpr char catalogueMark[] = "molvaneCatalogue";
constexpr char counterMark[] = "molvaneCounter";
constexpr char pagesMark[] = "molvaneTextBox";

// One list item as a leaf of the accessible tree. It keeps no copy of the item's text, row or
// state, so each query answers from the list as it is at that moment.
class EntryAccessible final : public QAccessibleInterface
{
public:
    EntryAccessible(QListWidget *list, QListWidgetItem *item)
        : m_list(list)
        , m_item(item)
    {
    }

    // QPointer covers the list's deletion, but nothing clears m_item: row() needs an item that
    // still exists, so CatalogueAccessible deletes this interface before the item goes.
    bool isValid() const override { return m_list && m_list->row(m_item) >= 0; }
    // A list item is not a QObject, so Qt cannot find this interface by object; child() has to
    // register it by hand.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_list.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        // The place counts from one: row 2 in a list of 12 reads "3 of 12".
        if (t == QAccessible::Name)
            return m_item->text();
        if (t == QAccessible::Description) {
            //: An entry's place in the catalogue, e.g. "3 of 12".
            //: pt_BR: %1 de %2
            return Catalogue::tr("%1 of %2").arg(m_list->row(m_item) + 1).arg(m_list->count());
        }
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // visualItemRect() is in viewport coordinates, while accessibility wants the screen's;
        // only the corner needs mapping, the size stays.
        const QRect inView = m_list->visualItemRect(m_item);
        return QRect(m_list->viewport()->mapToGlobal(inView.topLeft()), inView.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = m_item->isSelected();
        // The entry the keyboard is on is focused only while the catalogue holds the focus.
        state.focused = m_list->hasFocus() && m_list->currentItem() == m_item;
        // An entry scrolled wholly out of the viewport is invisible; one that shows even in part
        // is not.
        state.invisible = !m_list->viewport()->rect().intersects(m_list->visualItemRect(m_item));
        state.disabled = !m_list->isEnabled();
        return state;
    }

private:
    QPointer<QListWidget> m_list;
    QListWidgetItem *m_item;
};

// The list as parent of its entries. It caches the id of each entry interface, so that asking
// twice for the same item yields the same object.
class CatalogueAccessible final : public QAccessibleWidget
{
public:
    explicit CatalogueAccessible(QListWidget *list)
        : QAccessibleWidget(list, QAccessible::List)
    {
        // Entries come and go with every listing of the folder: their interfaces go with them.
        const auto forget = [this] { forgetEntries(); };
        // Both signals come before the items are deleted, while the pointers held by the entries
        // are still good. All entries are dropped, not just those of the removed rows; child()
        // makes them again on demand.
        m_connections = {
            QObject::connect(list->model(), &QAbstractItemModel::modelAboutToBeReset, forget),
            QObject::connect(list->model(), &QAbstractItemModel::rowsAboutToBeRemoved, forget),
        };
    }
    ~CatalogueAccessible() override
    {
        // The lambda captures this without a context object, and mark() shows that an interface
        // can be deleted while its widget lives on; a connection left behind would then call into
        // a dead object.
        for (const QMetaObject::Connection &c : m_connections)
            QObject::disconnect(c);
        forgetEntries();
    }

    int childCount() const override { return list()->count(); }
    QAccessibleInterface *child(int index) const override
    {
        // item() gives null for an index out of range, which ends here as no child.
        QListWidgetItem *item = list()->item(index);
        if (!item)
            return nullptr;
        const auto known = m_entries.constFind(item);
        if (known != m_entries.cend())
            return QAccessible::accessibleInterface(*known);
        auto *entry = new EntryAccessible(list(), item);
        // Registering hands the interface to Qt's accessibility cache, which owns it from then on;
        // the id kept here is what forgetEntries() deletes it by.
        m_entries.insert(item, QAccessible::registerAccessibleInterface(entry));
        return entry;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Searches the interfaces already made by child(); anything else is no child and gives -1.
        // The row is asked of the list, as rows may have shifted since the entry was made.
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return list()->row(it.key());
        }
        return -1;
    }
    QAccessibleInterface *focusChild() const override
    {
        if (!list()->hasFocus() || !list()->currentItem())
            return nullptr;
        return child(list()->currentRow());
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // Focused is said of one object: the entry, where there is a current one.
        if (list()->currentItem())
            state.focused = false;
        return state;
    }

private:
    QListWidget *list() const { return static_cast<QListWidget *>(widget()); }
    void forgetEntries() const
    {
        // The map is emptied before the deletions, so that a lookup made during them finds no id
        // of an interface that is going.
        const auto entries = std::exchange(m_entries, {});
        for (const QAccessible::Id id : entries)
            QAccessible::deleteAccessibleInterface(id);
    }

    // Mutable because child() fills it from a const method. The keys are item pointers, valid for
    // as long as forgetEntries() runs ahead of every removal.
    mutable QHash<QListWidgetItem *, QAccessible::Id> m_entries;
    QList<QMetaObject::Connection> m_connections;
};

// Adds the noun to a label that shows a bare number: "3" is read as "3 tasks", "1" as "1 task",
// "0" as "0 tasks". Text that is no integer is read as shown.
class CounterAccessible final : public QAccessibleWidget
{
public:
    explicit CounterAccessible(QLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        QString shown = static_cast<QLabel *>(widget())->text();
        bool isNumber = false;
        const int count = shown.toInt(&isNumber);
        if (!isNumber)
            return shown;
        if (count == 1) {
            //: The counter as a screen reader reads it.
            //: pt_BR: 1 tarefa
            return Catalogue::tr("1 task");
        }
        //: The counter as a screen reader reads it.
        //: pt_BR: %1 tarefas
        return Catalogue::tr("%1 tasks").arg(shown);
    }
};

// A text box's page: its focus is the box's (its focus proxy), and the box says so already.
class PageAccessible final : public QAccessibleWidget
{
public:
    explicit PageAccessible(QWidget *page)
        : QAccessibleWidget(page, QAccessible::Client)
    {
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focused = false;
        return state;
    }
};

// Called by Qt with a class name, unused here, and the object. Null means "not ours", and Qt goes
// on to its other factories and its own interfaces.
QAccessibleInterface *factory(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    // Asked for every widget a screen reader may meet: the kind first, as a property is looked
    // up by its name among all of the widget's.
    auto *widget = static_cast<QWidget *>(object);
    // Qt gives a scroll area's viewport this object name. The mark is on the box, not on the
    // viewport, so it is looked up on the parent.
    if (widget->objectName() == QLatin1String("qt_scrollarea_viewport")
        && qobject_cast<QAbstractScrollArea *>(widget->parentWidget())
        && widget->parentWidget()->property(pagesMark).toBool())
        return new PageAccessible(widget);
    if (auto *list = qobject_cast<QListWidget *>(object)) {
        if (list->property(catalogueMark).toBool())
            return new CatalogueAccessible(list);
    } else if (auto *label = qobject_cast<QLabel *>(object)) {
        if (label->property(counterMark).toBool())
            return new CounterAccessible(label);
    }
    return nullptr;
}

void mark(QObject *object, const char *property)
{
    // A function-local static runs its initializer once, so the factory is installed by the first
    // call and not again for later widgets.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed)
    object->setProperty(property, true);
    // Built before the mark (a screen reader asks early): built again, through the factory.
    if (QAccessible::isActive()) {
        // The property is already set, so an interface first built by this very query comes from
        // factory() and is kept. One of another class predates the mark and is deleted, so that
        // the next query builds it anew.
        if (QAccessibleInterface *old = QAccessible::queryAccessibleInterface(object)) {
            if (!dynamic_cast<CatalogueAccessible *>(old)
                && !dynamic_cast<CounterAccessible *>(old))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
        }
    }
}

} // namespace

void exposeCatalogue(QListWidget *catalogue)
{
    mark(catalogue, catalogueMark);
}

void exposeCounter(QLabel *counter)
{
    mark(counter, counterMark);
}

void exposeTextBox(QAbstractScrollArea *box)
{
    // mark() renews the interface of the box alone; the viewport has its own, which may also have
    // been built too early and is replaced below.
    mark(box, pagesMark);
    if (QAccessible::isActive()) {
        if (QAccessibleInterface *old = QAccessible::queryAccessibleInterface(box->viewport())) {
            if (!dynamic_cast<PageAccessible *>(old))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
        }
    }
}

bool openMenuByKey(QListWidget *catalogue, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // The modifiers must be Shift exactly: Ctrl+Shift+F10 is left to others.
    if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier)
        return false;
    // Where the Menu key puts it: at the current entry, or the middle of the catalogue.
    QWidget *viewport = catalogue->viewport();
    const QListWidgetItem *item = catalogue->currentItem();
    const QPoint inView
        = item ? catalogue->visualItemRect(item).center() : viewport->rect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, inView, viewport->mapToGlobal(inView));
    // Sent to the viewport, where context menu events normally arrive, so event filters installed
    // there see it as they would the Menu key's. sendEvent() returns after the event is handled,
    // so a menu on the stack is enough.
    QCoreApplication::sendEvent(viewport, &menu);
    return true;
}

} // namespace catalogueaccess
