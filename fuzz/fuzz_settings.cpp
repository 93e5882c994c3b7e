// Any text in the settings store, typed by hand or left by another version: the place reads
// as a finite number or nothing, the language as 0 to 255 or nothing. The same bytes are
// also read as the whole settings file.

#include "app/settings.h"

#include <QFile>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

void check(const std::optional<double> &place, const std::optional<int> &language)
{
    if (place && !std::isfinite(*place))
        std::abort();
    if (language && (*language < 0 || *language > 255))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    check(platform::parsePlace(text), platform::parseLanguage(text));

    // A new name each time: QSettings keeps files it has read, by name, size and time.
    static unsigned count = 0;
    const QString iniFile
        = QStringLiteral("/tmp/molvane-fuzz-settings-%1-%2.ini").arg(::getpid()).arg(++count);
    {
        QFile file(iniFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(bytes);
    }
    {
        const platform::Settings settings(iniFile);
        check(settings.top(), settings.language());
        check(settings.left(), std::nullopt);
    }
    QFile::remove(iniFile);
    return 0;
}
