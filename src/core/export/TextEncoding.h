#pragma once

// The bytes of a text file the export writes.
enum class TextEncoding {
    // The program's text files: the locale's encoding without a byte-order mark
    // (TextCodec::encodeForTextFile).
    TextFile,
    // UTF-8 behind a byte-order mark: spreadsheet programs read a CSV file as UTF-8 only when it
    // starts with the mark, and otherwise show accented and Cyrillic letters garbled.
    Utf8WithByteOrderMark,
};
