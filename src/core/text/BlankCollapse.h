#pragma once

#include <QString>

// Collapsing blanks: every run of two or more blanks (U+0020) becomes one blank, the result of
// replacing every pair of blanks by one until no pair is left, in a single pass.
namespace BlankCollapse {

// Returns true when `text` changed.
bool apply(QString &text);

} // namespace BlankCollapse
