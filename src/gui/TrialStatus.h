#pragma once

#include <QString>

class MessageTranslator;
struct TrialResult;

// The line under the workbench that sums up a trial run, in the translator's language: how many
// fields there are, found, "-" and "ERROR"; that a reseller's subject filter skips the message;
// that its code page cannot be decoded here.
namespace TrialStatus {

QString text(const TrialResult &result, const MessageTranslator &translator);

} // namespace TrialStatus
