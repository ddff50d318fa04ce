#include "SoftSpaceRepair.h"

#include "text/CharacterMask.h"
#include "text/TextSearch.h"

namespace SoftSpaceRepair {

namespace {
constexpr QStringView kSoftSpace = u"=20";
} // namespace

bool appliesTo(QStringView extension)
{
    return extension.compare(u".eml", Qt::CaseInsensitive) == 0;
}

quint64 mask()
{
    return CharacterMask::of(kSoftSpace);
}

bool holdsSoftSpace(QStringView text)
{
    return TextSearch::contains(text, kSoftSpace);
}

void repair(QString &text)
{
    // replace() leaves a text without a match untouched (no copy of shared data).
    const QChar blank = QLatin1Char(' ');
    text.replace(kSoftSpace.data(), kSoftSpace.size(), &blank, 1);
}

} // namespace SoftSpaceRepair
