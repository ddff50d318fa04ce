#pragma once

#include <QDateTime>
#include <QtGlobal>

// The local time of an instant, as the message readers give a message's date: the wall-clock
// time here, with the offset from UTC that applied then. Where the C library tells that offset,
// the time zone rules are read once per process; a Qt::LocalTime date asks the system to read
// them again each time one is made (a file status query per message when TZ is not set).
namespace LocalTime {

QDateTime fromSecondsSinceEpoch(qint64 seconds);

} // namespace LocalTime
