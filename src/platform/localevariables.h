#pragma once

#include <QString>

namespace platform {

/** The variables that choose the language of a program's messages, as gettext reads them. */
struct LocaleVariables
{
    QString language;   // LANGUAGE, a list of languages by colons
    QString lcAll;      // LC_ALL
    QString lcMessages; // LC_MESSAGES
    QString lang;       // LANG
};

/** The variables as the environment holds them now. */
LocaleVariables localeVariables();

/**
 * The languages the messages should speak, first choice first, in gettext's order: LC_ALL,
 * else LC_MESSAGES, else LANG names the locale; while that locale is not C (nor POSIX, nor
 * C.UTF-8), a LANGUAGE list takes its place. Each language as the locale spells it ("pt_BR",
 * "de"); empty for C, or where nothing is set.
 */
QStringList messageLanguages(const LocaleVariables &variables);

} // namespace platform
