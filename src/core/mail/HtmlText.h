#pragma once

#include <QString>
#include <QStringView>

// The text a reader sees of an HTML document, for the rules of mail that has no plain text:
// - every block element (paragraph, heading, list item, table row, division, ...) starts and
//   ends a line, and each <br> ends one; consecutive block edges make one line break, no blank
//   line;
// - runs of white space outside <pre> become one blank, and lines carry none at either end;
//   inside <pre> the text is kept as written;
// - table cells of one row are joined by a blank;
// - character references and entities are decoded; a no-break space becomes a blank, as a reader
//   copying the text gets it;
// - tags, comments, and the content of <head>, <script>, <style> and <template> are dropped.
// Lines are joined by "\n", with no break after the last one. Malformed HTML is read as a
// browser would read it, never refused. Safe to call from several threads at once.
namespace HtmlText {

QString plainText(QStringView html);

} // namespace HtmlText
