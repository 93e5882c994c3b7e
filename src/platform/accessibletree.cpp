/*
 * Gives chosen window classes an accessible interface with a set role and without their hidden
 * children. exposeWindow records a class in a shared table that the installed factory looks up
 * whenever Qt asks for an interface. The child methods of WindowAccessible all draw on readable(),
 * so their counts and indices follow one order.
 */
#include "platform/accessibletree.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>

namespace platform {

namespace {

struct Exposed
{
    QAccessible::Role role;
    std::function<bool(const QWidget *)> hidden;
};

QHash<QString, Exposed> &exposedClasses()
{
    static QHash<QString, Exposed> classes;
    return classes;
}

class WindowAccessible final : public QAccessibleWidget
{
public:
    WindowAccessible(QWidget *window, const Exposed &exposed)
        : QAccessibleWidget(window, exposed.role)
        , m_hidden(exposed.hidden)
    {
    }

    int childCount() const override { return int(readable().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = readable();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        // An object that is no widget casts to null, which the list never holds, so the answer is
        // -1.
        return int(readable().indexOf(qobject_cast<QWidget *>(child->object())));
    }

private:
    // Built anew on each call, so a change in what `hidden` picks shows at the next query.
    QList<QWidget *> readable() const
    {
        QList<QWidget *> children;
        for (QObject *object : widget()->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            // A child that is a window itself, such as a dialog, is left out. m_hidden is called
            // unchecked, so it must hold a callable.
            if (child && !child->isWindow() && !m_hidden(child))
                children.append(child);
        }
        return children;
    }

    std::function<bool(const QWidget *)> m_hidden;
};

QAccessibleInterface *windowAccessible(const QString &className, QObject *object)
{
    const auto found = exposedClasses().constFind(className);
    // Null lets Qt go on to its other factories.
    if (found == exposedClasses().cend() || !object || !object->isWidgetType())
        return nullptr;
    return new WindowAccessible(static_cast<QWidget *>(object), *found);
}

} // namespace

void exposeWindow(const char *className, QAccessible::Role role,
                  std::function<bool(const QWidget *child)> hidden)
{
    // The static's initialiser runs once, so the factory is installed once however many classes
    // are exposed.
    static const bool installed = [] {
        QAccessible::installFactory(windowAccessible);
        return true;
    }();
    Q_UNUSED(installed)
    const QString name = QLatin1String(className);
    if (!exposedClasses().contains(name))
        exposedClasses().insert(name, {role, std::move(hidden)});
}

} // namespace platform
