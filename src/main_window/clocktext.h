#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace clocktext {

/** "weekday, short date  hh:mm am/pm", weekday and date as the locale writes them. */
QString clockText(const QDateTime &moment, const QLocale &locale);

/**
 * Milliseconds from `now` to the next moment the text can change: the next whole minute.
 * The first showing comes sooner, at the next whole second, so that the window does not
 * stand without its clock for most of a minute.
 */
int untilNextTick(const QDateTime &now, bool first);

} // namespace clocktext
