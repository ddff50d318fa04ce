#pragma once

#include "input/BatchLists.h"

class MessageTranslator;

// The error box text for a list file that could not be read: the translated
// "Cannot open file", the file's path and the system's reason.
QString describeReadFailure(const MessageTranslator &translator,
                            const BatchLists::ReadFailure &failure);
