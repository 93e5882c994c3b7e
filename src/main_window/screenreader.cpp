#include "main_window/screenreader.h"

#include "platform/accessibletree.h"

#include <QWidget>

namespace screenreader {

void exposeMainWindow()
{
    platform::exposeWindow("Form1", QAccessible::Window, [](const QWidget *child) {
        const QString name = child->objectName();
        // The frames that only draw lines and a backdrop: nothing to read or to reach.
        if (name == QLatin1String("Shape1") || name == QLatin1String("Line1"))
            return true;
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
