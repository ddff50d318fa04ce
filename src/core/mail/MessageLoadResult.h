#pragma once

#include "LoadedMessage.h"
#include "MessageLoadError.h"

#include <QString>
#include <utility>
#include <variant>

// The outcome of loading one message file: the message, or the error that ended the reading.
class MessageLoadResult {
public:
    MessageLoadResult(LoadedMessage message) : m_value(std::move(message)) {}
    MessageLoadResult(MessageLoadError error) : m_value(std::move(error)) {}

    bool ok() const { return std::holds_alternative<LoadedMessage>(m_value); }
    // Only when ok().
    const LoadedMessage &message() const { return std::get<LoadedMessage>(m_value); }
    LoadedMessage takeMessage() { return std::move(std::get<LoadedMessage>(m_value)); }
    // Only when !ok().
    const MessageLoadError &error() const { return std::get<MessageLoadError>(m_value); }

private:
    std::variant<LoadedMessage, MessageLoadError> m_value;
};
