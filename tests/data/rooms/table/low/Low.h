/*
 * Holds one QString, which is empty by default.
 */
#pragma once

#include <QString>

struct Low {
    QString text;
};
