#pragma once
// Conversion between Unicode Malayalam and the one-byte codes of the ML-TT font, the form in
// which the program shows, composes and stores Malayalam text.
//
// ML-TT is a visual encoding: the vowel signs drawn left of a consonant (െ, േ, ൈ as two െ) and the
// ra sign ്ര come before their consonant cluster, and ൊ, ോ, ൌ are split around it. Independent
// vowels without a code of their own are composed (ഈ as ഇ+ൗ, ഊ as ഉ+ൗ, ഐ as െ+എ, ഓ as ഒ+ാ,
// ഔ as ഒ+ൗ). The blank, digits and the punctuation 0x20-0x40 stand for themselves.
#include <QString>

namespace mltt {

// The ML-TT codes of a Unicode Malayalam text, as program text (each QChar is ansi::chr(code)).
//
// The codes written are those the on-screen keypad composes, because the Malayalam search compares
// codes exactly: a conjunct code without a key is written as the keypad's codes (കു as ക+ു,
// ത്ഥ as ത+്+ഥ), റ്റ as 0xE4, and the longest keypad conjunct wins (ന്ന is 0xB6, never ന+്+ന).
// ്യ and ്വ become the post-base signs, ്ര the pre-base sign. Chillus may be atomic or written
// consonant+virama+ZWJ, and ന്റ may be written ന+്+റ, ൻ+്+റ or ന+്+ZWJ+്+റ; a ZWNJ after a
// virama keeps the virama visible.
// Throws std::invalid_argument naming the character that has no ML-TT form.
QString fromUnicode(const QString& unicodeMalayalam);

// The Unicode text that ML-TT codes show, in one spelling: NFC, atomic chillus, ന്റ as ന+്+റ,
// ഈ ഊ ഐ ഓ ഔ as single letters, and a ZWNJ after a virama only where it keeps the virama visible.
// Undoes fromUnicode: fromUnicode(toUnicode(x)) == x for every x that fromUnicode writes, and
// toUnicode(fromUnicode(u)) is u in that spelling. Throws std::invalid_argument for a code that
// shows nothing.
QString toUnicode(const QString& codes);

} // namespace mltt
