/*
 * Decides from the reseller and the subject alone whether a message is passed over; the markers
 * are matched case-sensitively, so "[new]" does not keep an Avangate message.
 */
#include "SubjectFilter.h"

bool SubjectFilter::skips(Reseller reseller, const QString &subject)
{
    switch (reseller) {
    case Reseller::Avangate:
        return !subject.contains(QLatin1String("[NEW]")) &&
               !subject.contains(QLatin1String("[ NEW ]"));
    case Reseller::Shareit:
        return !subject.contains(QLatin1String("Order #")) &&
               !subject.contains(QLatin1String("Order No."));
    default:
        return false;
    }
}
