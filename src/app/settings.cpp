/*
 * Keeps the user's choices as texts under one section of a QSettings store and gives them back as
 * typed values. Reads go through text(), and for the numbers on through a parser that answers
 * nothing for text it cannot use, which leaves the default to the caller. Writes go through
 * setText(), so both sides build the key in the same way.
 */
#include "app/settings.h"

#include <QCoreApplication>
#include <QSettings>

#include <cmath>

namespace platform {

namespace {
const QString section = QStringLiteral("Molvane 3");
}

std::optional<double> parsePlace(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> parseLanguage(const QString &text)
{
    bool ok = false;
    // The language is a byte: halves round to even (-0.5 is 0), and a value that rounds to
    // outside 0 to 255 (255.5) is none.
    const double value = std::nearbyint(text.trimmed().toDouble(&ok));
    // Written as a negated range so that NaN, which fails both comparisons, is refused too; 255.4
    // has been rounded to 255 and passes.
    if (!ok || !(value >= 0 && value <= 255))
        return std::nullopt;
    return int(value);
}

Settings::Settings()
    : m_store(std::make_unique<QSettings>(QCoreApplication::organizationName(),
                                          QCoreApplication::applicationName()))
{
}

Settings::Settings(const QString &iniFile)
    : m_store(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
}

Settings::~Settings() = default;

QString Settings::text(const char *key) const
{
    return m_store->value(section + u'/' + QLatin1String(key)).toString();
}

void Settings::setText(const char *key, const QString &value)
{
    m_store->setValue(section + u'/' + QLatin1String(key), value);
}

std::optional<double> Settings::top() const
{
    return parsePlace(text("Top"));
}

std::optional<double> Settings::left() const
{
    return parsePlace(text("Left"));
}

std::optional<int> Settings::language() const
{
    return parseLanguage(text("Idioma"));
}

bool Settings::hasLanguage() const
{
    // Looks for the key and not its value: after setLanguage(0) the stored text is empty, so this
    // is true while language() gives nothing.
    return m_store->contains(section + QStringLiteral("/Idioma"));
}

std::optional<QString> Settings::folder() const
{
    const QString stored = text("Folder");
    if (stored.isEmpty())
        return std::nullopt;
    return stored;
}

void Settings::setFolder(const QString &folder)
{
    setText("Folder", folder);
}

bool Settings::hidesDone() const
{
    return text("HideDone") == u"1";
}

void Settings::setHidesDone(bool hides)
{
    setText("HideDone", hides ? QStringLiteral("1") : QStringLiteral("0"));
}

void Settings::setPlace(int topTwips, int leftTwips)
{
    setText("Top", QString::number(topTwips));
    setText("Left", QString::number(leftTwips));
}

void Settings::setLanguage(int language)
{
    setText("Idioma", language == 0 ? QString() : QString::number(language));
}

void Settings::sync()
{
    m_store->sync();
}

} // namespace platform
