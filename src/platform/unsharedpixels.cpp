#include "platform/unsharedpixels.h"

#include <QByteArray>
#include <QtGlobal>

namespace platform {

namespace {

// Read by Qt's X11 connection as it is made, whatever its value.
constexpr char noSharedMemory[] = "QT_XCB_NO_MITSHM";

} // namespace

UnsharedPixels::UnsharedPixels()
    : m_set(!qEnvironmentVariableIsSet(noSharedMemory))
{
    if (m_set)
        qputenv(noSharedMemory, QByteArrayLiteral("1"));
}

UnsharedPixels::~UnsharedPixels()
{
    if (m_set)
        qunsetenv(noSharedMemory);
}

} // namespace platform
