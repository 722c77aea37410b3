#include "core/storetext.h"

#include "core/ansi.h"

namespace ado {

std::optional<std::string> toStoreText(const QString& text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        const auto code = ansi::code(c);
        if (!code)
            return std::nullopt;
        const auto b = static_cast<unsigned>(*code);
        if (b < 0x80) {
            out.push_back(char(b));
        } else {
            out.push_back(char(0xC0 | (b >> 6)));
            out.push_back(char(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

QString fromStoreText(const char* utf8, int bytes)
{
    // The common case in one pass: every character one or two bytes long, so a code 0-255.
    {
        QString text(bytes, Qt::Uninitialized);
        QChar* out = text.data();
        int n = 0;
        bool plain = true;
        for (int i = 0; i < bytes; ++i) {
            const auto b = static_cast<unsigned char>(utf8[i]);
            if (b < 0x80) {
                out[n++] = ansi::chr(b);
            } else if ((b == 0xC2 || b == 0xC3) && i + 1 < bytes
                       && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
                out[n++] = ansi::chr(((b & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
            } else {
                plain = false;
                break;
            }
        }
        if (plain) {
            text.truncate(n);
            return text;
        }
    }
    // Text written by another program may hold code points above 255; those pass through as they
    // are and fail later wherever a one-byte code is needed.
    const QString decoded = QString::fromUtf8(utf8, bytes);
    QString text;
    text.reserve(decoded.size());
    for (QChar c : decoded)
        text.append(c.unicode() <= 0xFF ? ansi::chr(c.unicode()) : c);
    return text;
}

} // namespace ado
