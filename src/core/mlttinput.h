#pragma once
// Unicode Malayalam entered into a box that holds ML-TT codes: a key of a Malayalam keyboard layout,
// an input method's commit, a paste.
//
// A layout sends one Unicode character per key in logical order (ക, then െ), while the codes are in
// visual order (െ before ക): converted on its own, each key would give the wrong codes. So the word
// of codes before the caret is converted back to Unicode, the new text added, and the whole
// converted again.
#include <QString>

namespace mltt {

// U+0D00-U+0D7F, ZWNJ and ZWJ.
bool isUnicodeMalayalam(QChar c);

struct Entered {
    qsizetype replaced = 0; // characters at the end of the text before the caret that `text` replaces
    QString text;
    QString spelling; // the Unicode of the word of codes that now ends before the caret, if known
};

// What `typed`, entered after `before` (the box's text before its caret), makes of the box's text.
//
// Its Unicode Malayalam becomes codes together with the word of codes at the end of `before`;
// `spelling`, when not empty, is that word's Unicode as it was typed, which keeps what its codes
// lose (a ZWNJ after a virama at its end). A vowel sign with no consonant before it is written as
// the keypad writes it, alone. A ZWNJ or ZWJ that joins nothing is dropped; a Malayalam character
// without a code, and any other text, stay as they come.
Entered enter(const QString& before, const QString& typed, const QString& spelling = {});

} // namespace mltt
