#pragma once

#include "Sample.h"

#include <optional>
#include <QList>
#include <QString>

// One field whose cell is not the one a sample expects.
struct FieldDifference {
    QString field;
    QString expected;
    std::optional<QString> found; // nothing: the template has no such field any more

    bool operator==(const FieldDifference &) const = default;
};

// A sample checked against the template as it stands.
struct SampleCheck {
    enum class Status {
        Passed,
        Failed,     // `differences` or a skip the sample did not expect (or the other way)
        Unreadable, // the copy of the message is missing or cannot be read: `error`
    };

    Sample sample;
    Status status = Status::Passed;
    QList<FieldDifference> differences; // in the order of the sample's fields
    bool foundSkipped = false;          // the message is skipped now
    QString error;                      // why the copy could not be read, naming it

    bool passed() const { return status == Status::Passed; }
};
