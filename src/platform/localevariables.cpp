#include "platform/localevariables.h"

#include <QStringList>

namespace platform {

namespace {

QString variable(const char *name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

bool isCLocale(const QString &locale)
{
    return locale == QLatin1String("C") || locale == QLatin1String("POSIX")
           || locale.startsWith(QLatin1String("C."));
}

} // namespace

LocaleVariables localeVariables()
{
    return {variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")};
}

QStringList messageLanguages(const LocaleVariables &variables)
{
    QString locale = variables.lcAll;
    if (locale.isEmpty())
        locale = variables.lcMessages;
    if (locale.isEmpty())
        locale = variables.lang;
    // Where no locale is set the program runs in C, and gettext then ignores LANGUAGE too.
    if (locale.isEmpty() || isCLocale(locale))
        return {};
    const QStringList listed = variables.language.split(u':', Qt::SkipEmptyParts);
    return listed.isEmpty() ? QStringList{locale} : listed;
}

} // namespace platform
