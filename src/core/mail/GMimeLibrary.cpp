/*
 * Sets up GMime and one shared options object on first use, each once even when several threads
 * arrive together.
 */
#include "GMimeLibrary.h"

#include <memory>
#include <mutex>

namespace GMimeLibrary {

namespace {

struct ParserOptionsFree {
    void operator()(GMimeParserOptions *options) const { g_mime_parser_options_free(options); }
};

GMimeParserOptions *makeParserOptions()
{
    // GMime copies the list.
    const char *fallbackCharsets[] = {"utf-8", "windows-1252", nullptr};
    // UTF-8 stands first in the list because windows-1252 would accept almost any bytes.
    GMimeParserOptions *options = g_mime_parser_options_new();
    g_mime_parser_options_set_fallback_charsets(options, fallbackCharsets);
    return options;
}

} // namespace

void ensureInitialised()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

GMimeParserOptions *parserOptions()
{
    // Must come before the options are made, and spares callers a separate initialising call.
    ensureInitialised();
    static const std::unique_ptr<GMimeParserOptions, ParserOptionsFree> options(
        makeParserOptions());
    return options.get();
}

} // namespace GMimeLibrary
