#pragma once
// How a text of one-byte codes lives in an SQLite store.
//
// Each character's ANSI code (0-255) becomes the Unicode code point of the same number, written as
// UTF-8. UTF-8 keeps code-point order under memcmp, so SQLite's BINARY comparison orders and
// matches stored words exactly by their codes, and LIKE's own characters (% and _) keep their
// meaning. Every store reader and writer of the program goes through these two functions.
#include <QString>

#include <optional>
#include <string>

namespace ado {

// Nothing when a character has no ANSI code.
std::optional<std::string> toStoreText(const QString& text);

QString fromStoreText(const char* utf8, int bytes);

} // namespace ado
