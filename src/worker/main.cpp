// quorvix-parser: a worker process of a parsing run with several jobs. The run that starts it
// talks to it over its standard input and output (ParsingWorker); it is no program to start by
// hand.
#include "parsing/ParsingWorker.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    static_cast<void>(argv);
    if (argc > 1 || ::isatty(STDIN_FILENO)) {
        std::fprintf(stderr, "quorvix-parser is started by quorvix and quorvix-cli to parse "
                             "messages; it takes no arguments.\n");
        return 2;
    }
    return ParsingWorker::serve(STDIN_FILENO, STDOUT_FILENO);
}
