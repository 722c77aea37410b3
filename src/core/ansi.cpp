/*
 * Converts between one-byte codes and UTF-16 characters. character() defines the forward mapping,
 * and the reverse table is computed from it at compile time, so the two directions agree. The case
 * and whole-text functions go through this pair.
 */
#include "core/ansi.h"

#include <array>
#include <cstdint>

namespace ansi {
namespace {

// 0x80-0x9F of Windows-1252; the undefined codes stand for themselves.
// clang-format off
constexpr std::array<char16_t, 32> high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// clang-format on

constexpr char16_t character(int code)
{
    if (code >= 0x80 && code <= 0x9F)
        return high[code - 0x80];
    if (code == 0xAD)
        return SoftHyphenStandIn;
    return char16_t(code);
}

// The stored English words are mostly codes 0x80-0x9F, whose characters lie all over the BMP.
constexpr std::array<std::int16_t, 0x10000> makeCodes()
{
    std::array<std::int16_t, 0x10000> t{};
    for (auto& c : t)
        c = -1;
    for (int code = 0; code < 256; ++code)
        t[character(code)] = std::int16_t(code);
    t[0xAD] = 0xAD;
    return t;
}

} // namespace

constexpr std::array<std::int16_t, 0x10000> detail::codes = makeCodes();

QChar chr(int code)
{
    Q_ASSERT(code >= 0 && code <= 255);
    return QChar(character(code));
}

int upperCase(int code)
{
    // 0xFF (ÿ) becomes U+0178 and so 0x9F, while 0xDF (ß) becomes the two characters SS and keeps
    // its code.
    const QString upper = QString(chr(code & 0xFF)).toUpper();
    if (upper.size() == 1)
        if (const auto c = ansi::code(upper[0]))
            return *c;
    return code;
}

QString fromBytes(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    // Where char is signed, byte 0x80 would reach chr as -128 without the cast.
    for (char b : bytes)
        text.append(chr(static_cast<unsigned char>(b)));
    return text;
}

std::optional<QByteArray> toBytes(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const auto b = code(c);
        if (!b)
            return std::nullopt;
        bytes.append(char(*b));
    }
    return bytes;
}

} // namespace ansi
