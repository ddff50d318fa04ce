#pragma once

#include <QString>
#include <QStringView>

// Blanks that a quoted-printable encoding left in the text as "=20": message lines re-read from
// the file, and bodies the sender encoded twice, still hold them.
namespace SoftSpaceRepair {

// Whether messages from files with this extension get the repair: ".eml", letter case ignored.
bool appliesTo(QStringView extension);

bool holdsSoftSpace(QStringView text);
// The CharacterMask of "=20".
quint64 mask();

// Replaces every "=20" in `text` by one blank.
void repair(QString &text);

} // namespace SoftSpaceRepair
