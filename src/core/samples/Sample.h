#pragma once

#include "rules/FieldValue.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A message kept beside a template with the cells the template gave for it then, so that a later
// change of the template that changes them is seen (TemplateSamples).
struct Sample {
    QString name;      // what the user calls it: the message's file name, "Inbox#3", ...
    QString message;   // its copy, relative to the template's folder ("orders.txt.samples/x.eml")
    QByteArray sha256; // of the copy's bytes (lower-case hex): the same message is kept once
    bool htmlAsText = false;  // read as "Read HTML mail as text" reads it
    bool skipped = false;     // a reseller's subject filter skips it: no row, no cells
    QList<FieldValue> fields; // per field title, the cell its row showed (TrialResult::fieldCells)

    bool operator==(const Sample &) const = default;
};
