#include "main_window/screenreader.h"

#include "platform/accessibletree.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

namespace screenreader {

namespace {

/**
 * The notice line, and the words for screen readers alone, as notifications: screen readers speak
 * one as it comes into view, without moving the focus (Orca, for one, follows no changed name of
 * a control that lacks it).
 */
class NoticeAccessible final : public QAccessibleWidget
{
public:
    explicit NoticeAccessible(QWidget *notice)
        : QAccessibleWidget(notice, QAccessible::Notification)
    {
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<const QLabel *>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *noticeAccessible(const QString &className, QObject *object)
{
    const bool notification
        = className == QLatin1String("Notice") || className == QLatin1String("Announcer");
    if (!notification || !object || !object->isWidgetType())
        return nullptr;
    return new NoticeAccessible(static_cast<QWidget *>(object));
}

} // namespace

void exposeMainWindow()
{
    static const bool notices = [] {
        QAccessible::installFactory(noticeAccessible);
        return true;
    }();
    Q_UNUSED(notices)
    platform::exposeWindow("Form1", QAccessible::Window, [](const QWidget *child) {
        const QString name = child->objectName();
        // The frames that only draw lines and a backdrop: nothing to read or to reach.
        if (name == QLatin1String("Shape1") || name == QLatin1String("Line1"))
            return true;
        // Words for screen readers alone are there only while they are said.
        if (name == QLatin1String("Announcer"))
            return child->isHidden();
        // The help page lies under the list text, unseen until the text is hidden.
        if (name == QLatin1String("Label5")) {
            const QWidget *listText
                = child->parentWidget()->findChild<QWidget *>(QStringLiteral("Text3"));
            return listText && listText->isVisible();
        }
        return false;
    });
}

} // namespace screenreader
