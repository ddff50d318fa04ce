#pragma once

#include <QString>

// One entry of the template list. The display name is shown only; the parsing run finds the
// file by its path.
struct TemplateEntry {
    bool checked = false;
    QString name;
    QString path;

    friend bool operator==(const TemplateEntry &, const TemplateEntry &) = default;
};
