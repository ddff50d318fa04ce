#pragma once

#include <QString>

// Where the running test finds the project's files.
namespace TestEnvironment {

// tests/data of the source tree.
QString dataDir();
// The source tree's root.
QString sourceDir();
// The folder of the built programs (quorvix, quorvix-cli) and the shipped data beside them.
QString binDir();
// ../shared/mail-samples beside the checkout, when present (empty otherwise).
QString mailSamplesDir();

} // namespace TestEnvironment
