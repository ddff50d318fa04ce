/*
 * Holds a Low by value, which needs its complete type.
 */
#pragma once

#include "low/Low.h"

struct High {
    Low low;
};
