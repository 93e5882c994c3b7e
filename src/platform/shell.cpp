#include "platform/shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

int DesktopShell::open(QWidget *, const QString &target)
{
    const QUrl url(target, QUrl::StrictMode);
    if (!url.isValid())
        return 2;
    return QDesktopServices::openUrl(url) ? 42 : 31;
}

} // namespace platform
