#pragma once

#include "text/TextSlice.h"

// Takes the bold and line-break tags out of an AllSoft line that holds markup ("<" and ">"):
// every "<b>", then "</b>", then "<br>", then "<br />". "<br/>" stays: it separates serial
// numbers and becomes a comma where those are read.
class HtmlTagCleanup {
public:
    static void apply(TextSlice &line);
};
