#pragma once

#include "resellers/ResellerData.h"
#include "text/LineCursor.h"

#include <functional>
#include <QStringList>

// Reseller tables made for the tests of the Russian-language rewriting, independent of the data
// that ships with the program.
namespace AllSoftTestData {

// Seventeen product-title rows ("<Russian title> — Word" and "<Russian title> - Word", the
// fifteenth and sixteenth being the em-dash and hyphen forms of "Gridshift", the last
// "Clipstack" with an em dash), link hosts "info.example.org" and "rating.example.org", and
// the SoftKey suffixes "(первое описание)", "(второе описание)", "(третье описание)".
ResellerData data();

// Runs `step` on line `k` of `lines` and returns the lines afterwards.
QStringList rewrittenAt(const QStringList &lines, qsizetype k,
                        const std::function<void(LineCursor &)> &step);

} // namespace AllSoftTestData
