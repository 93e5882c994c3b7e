#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace clocktext {

/** "weekday, short date  hh:mm am/pm", weekday and date as the locale writes them. */
QString clockText(const QDateTime &moment, const QLocale &locale);

} // namespace clocktext
