#pragma once

// Process-wide set-up of GMime, internal to the message readers.

#include <gmime/gmime.h>

namespace GMimeLibrary {

// Initialises GMime the first time it is called, from whichever thread; later calls return at
// once. GMime then stays initialised until the process ends, since loads may run on any thread
// at any time.
void ensureInitialised();

// The parser options of every parse: 8-bit header text that names no charset is read as UTF-8
// when valid, otherwise windows-1252, as the program reads all 8-bit text. Made once and never
// changed afterwards, so parses on several threads share them safely. Owned by this module.
GMimeParserOptions *parserOptions();

} // namespace GMimeLibrary
