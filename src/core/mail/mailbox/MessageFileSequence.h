#pragma once

#include "MessageSequence.h"

// A message file: one message, the file itself.
class MessageFileSequence : public MessageSequence {
public:
    MessageFileSequence(const QString &path, const QString &caption);

    std::optional<SourceMessage> next() override;
    double progress() const override { return m_given ? 1.0 : 0.0; }

private:
    QString m_path;
    QString m_caption;
    bool m_given = false;
};
