#pragma once

class LanguageFile;
class QObject;

// Caption matching: every interface text of `object` that is a key
// of the section "LngCaptions" becomes that key's value. Keys starting with "#" are comments.
//
// A text is looked up whole (line breaks as "{\n}", letter case ignored); then, for "text" and
// "title" properties, without its "&" mnemonic marks; then without its leading and trailing
// blanks, which the translation then keeps around it.
namespace CaptionMatching {

void apply(QObject *object, const LanguageFile &file);

} // namespace CaptionMatching
