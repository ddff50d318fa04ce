/*
 * Includes high/High.h and declares a struct with one int, initially zero.
 */
#pragma once

#include "high/High.h"

struct Low {
    int size = 0;
};
