#pragma once
// The stored-word codec: every word of the lexicon is kept in a scrambled form, one one-byte code
// for each character of its display text. Mode "E" is for English headwords, mode "M" for
// Malayalam text (ML-TT codes); any other mode converts nothing and gives the empty text.
//
// Texts on both sides are texts of one-byte codes: each QChar is ansi::chr(code). A character
// without a one-byte code, or one whose shifted code leaves 0-255, fails the whole call with
// std::invalid_argument; no part of a conversion is ever returned.
#include <QString>

namespace codec {

QString EncodeWord(const QString& text, const QString& mode);
QString DecodeWord(const QString& stored, const QString& mode);

} // namespace codec
