#pragma once

#include <QString>

class MessageTranslator;

// Why START does not run, tested in this order before anything else is touched: an empty file
// list, an empty template list, a template list without a checked entry. The window shows the
// text in a plain message box and turns to the page where the user can help it.
class StartRefusal {
public:
    enum class Reason { None, EmptyFileList, EmptyTemplateList, NothingChecked };

    static Reason check(qsizetype fileCount, qsizetype templateCount, qsizetype checkedCount);
    // The translated message; empty for None.
    static QString text(Reason reason, const MessageTranslator &translator);
};
