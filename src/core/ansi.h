#pragma once
// The system's ANSI code page: Windows-1252, every one of the 256 codes convertible both ways.
//
// Malayalam text is carried as one-byte codes of the ML-TT font, so each code must survive a round
// trip through a QString. Two departures from Windows-1252 make that hold:
//  - the five codes it leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to U+0081 and so on,
//    as the Windows conversion functions do;
//  - code 0xAD, the soft hyphen, maps to the private-use U+E0AD, because Qt draws a soft hyphen as
//    nothing and the ML-TT font shows a letter there. U+00AD still converts to 0xAD.
#include <QByteArray>
#include <QChar>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace ansi {

inline constexpr char16_t SoftHyphenStandIn = 0xE0AD;

// The character that code `code` (0-255) stands for.
QChar chr(int code);

namespace detail {
// The code of every UTF-16 unit, -1 where there is none; made when the program is compiled.
extern const std::array<std::int16_t, 0x10000> codes;
} // namespace detail

// The one-byte code of `c`, or nothing when the code page has none. Inline, since texts are
// converted by the million.
inline std::optional<int> code(QChar c)
{
    const int found = detail::codes[c.unicode()];
    if (found < 0)
        return std::nullopt;
    return found;
}

// The code of the upper-case form of `code`'s character, for letters typed into a box; a
// character whose upper case is not one character of the code page keeps its code.
int upperCase(int code);

// Whole-text conversions. toBytes fails (nothing) when a character has no code.
QString fromBytes(const QByteArray& bytes);
std::optional<QByteArray> toBytes(const QString& text);

} // namespace ansi
