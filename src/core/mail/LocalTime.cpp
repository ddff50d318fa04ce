/*
 * Gives a date with the fixed UTC offset that localtime_r reports for the instant, or a
 * Qt::LocalTime date where that call is unavailable or fails.
 */
#include "LocalTime.h"

#include <ctime>

namespace LocalTime {

QDateTime fromSecondsSinceEpoch(qint64 seconds)
{
#ifdef Q_OS_UNIX
    const std::time_t instant = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&instant, &local))
        return QDateTime::fromSecsSinceEpoch(seconds, Qt::OffsetFromUTC,
                                             static_cast<int>(local.tm_gmtoff));
#endif
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
}

} // namespace LocalTime
