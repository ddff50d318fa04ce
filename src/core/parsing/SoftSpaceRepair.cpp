#include "SoftSpaceRepair.h"

namespace SoftSpaceRepair {

namespace {
const QLatin1String kSoftSpace("=20");
} // namespace

bool appliesTo(QStringView extension)
{
    return extension.compare(u".eml", Qt::CaseInsensitive) == 0;
}

bool holdsSoftSpace(QStringView text)
{
    return text.contains(kSoftSpace);
}

void repair(QString &text)
{
    // replace() leaves a text without a match untouched (no copy of shared data).
    text.replace(kSoftSpace, QLatin1String(" "));
}

} // namespace SoftSpaceRepair
