#include "main_window/screenreader.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace screenreader {

namespace {

// The frames that only draw lines and a backdrop: nothing to read or to reach.
bool isDecoration(const QWidget *child)
{
    const QString name = child->objectName();
    return name == QLatin1String("Shape1") || name == QLatin1String("Line1");
}

class MainWindowAccessible final : public QAccessibleWidget
{
public:
    explicit MainWindowAccessible(QWidget *window)
        : QAccessibleWidget(window, QAccessible::Window)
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
        return int(readable().indexOf(qobject_cast<QWidget *>(child->object())));
    }

private:
    QList<QWidget *> readable() const
    {
        QList<QWidget *> children;
        const QWidget *listText = widget()->findChild<QWidget *>(QStringLiteral("Text3"));
        for (QObject *object : widget()->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            if (!child || child->isWindow() || isDecoration(child))
                continue;
            // The help page lies under the list text, unseen until the text is hidden.
            if (child->objectName() == QLatin1String("Label5") && listText && listText->isVisible())
                continue;
            children.append(child);
        }
        return children;
    }
};

QAccessibleInterface *mainWindowAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("Form1") && object && object->isWidgetType())
        return new MainWindowAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void exposeMainWindow()
{
    static const bool installed = [] {
        QAccessible::installFactory(mainWindowAccessible);
        return true;
    }();
    Q_UNUSED(installed)
}

} // namespace screenreader
