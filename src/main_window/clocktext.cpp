/*
 * Writes the clock line in a 12-hour form whatever the locale, and works out how long to wait
 * before that line needs writing again.
 */
#include "main_window/clocktext.h"

namespace clocktext {

QString clockText(const QDateTime &moment, const QLocale &locale)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    // Hours 0 and 12 both read 12, and 13 reads 01.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return locale.dayName(date.dayOfWeek(), QLocale::LongFormat) + QStringLiteral(", ")
           + locale.toString(date, QLocale::ShortFormat) + QStringLiteral("  ")
           + QStringLiteral("%1:%2 %3")
                 .arg(hour12, 2, 10, QLatin1Char('0'))
                 .arg(time.minute(), 2, 10, QLatin1Char('0'))
                 .arg(time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

int untilNextTick(const QDateTime &now, bool first)
{
    const QTime time = now.time();
    if (first)
        return 1000 - time.msec();
    // At 42.300 seconds past the minute this gives 17700; it is never 0.
    return 60'000 - (time.second() * 1000 + time.msec());
}

} // namespace clocktext
