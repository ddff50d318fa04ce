/*
 * Puts a Low by value beside a GObject pointer, initially null.
 */
#pragma once

#include "low/Low.h"

#include <glib-object.h>

struct High {
    Low low;
    GObject *object = nullptr;
};
