#pragma once

#include <optional>
#include <QString>
#include <QStringList>

class Prompter;
class RuleList;

// Reads the checked templates of a run into its rule list, in order. A template whose file does
// not exist is reported ("File \r\n" PATH "\r\n doesn't exist!", untranslated) and passed over;
// one that exists but cannot be read is reported as an error and ends the reading.
namespace RuleListReader {

// Appends the lines of every template read to `rules`. Returns the error shown for a template
// that could not be read.
std::optional<QString> read(const QStringList &templates, RuleList &rules, Prompter &prompter);

} // namespace RuleListReader
