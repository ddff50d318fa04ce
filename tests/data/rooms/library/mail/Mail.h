/*
 * Holds a GMimeMessage pointer that is null until set.
 */
#pragma once

#include <gmime/gmime.h>

struct Mail {
    GMimeMessage *message = nullptr;
};
