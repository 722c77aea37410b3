// The stored-word codec in both modes, the code page and the store text, on any bytes: the bytes
// are read as a text of one-byte codes (and, for the store text, as what a store might hold).
#include "fuzzcheck.h"

#include "core/ansi.h"
#include "core/codec.h"
#include "core/storetext.h"

#include <QStringDecoder>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>

using codec::DecodeWord;
using codec::EncodeWord;
using fuzzcheck::hex;

namespace {

const QString E = QStringLiteral("E"), M = QStringLiteral("M");

std::optional<QString> tryConvert(QString (*convert)(const QString&, const QString&), const QString& text,
                                  const QString& mode)
{
    try {
        return convert(text, mode);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

bool isControl(int code)
{
    return code < 0x20 || code == 0x7F;
}

// The English mode one character at a time, from which a whole text's conversion must follow.
struct English {
    std::array<std::optional<QString>, 256> encoded, decoded;
    std::array<bool, 256> comesBack{}; // decoding its stored form gives the character back
    std::array<bool, 256> stored{};    // some character is stored as this code

    English()
    {
        for (int c = 0; c < 256; ++c) {
            encoded[c] = tryConvert(EncodeWord, ansi::chr(c), E);
            decoded[c] = tryConvert(DecodeWord, ansi::chr(c), E);
        }
        for (int c = 0; c < 256; ++c) {
            if (!encoded[c])
                continue;
            const int s = *ansi::code((*encoded[c])[0]);
            stored[s] = true;
            comesBack[c] = decoded[s] == QString(ansi::chr(c));
            // Where the codec gives up the round trip, only for a character no one types.
            FUZZ_REQUIRE(comesBack[c] || isControl(c), QStringLiteral("code %1 is stored as %2 and read back as %3")
                                                           .arg(c, 2, 16)
                                                           .arg(hex(*encoded[c]), hex(decoded[s].value_or(QString()))));
        }
    }
};

// One conversion of the whole text must be the conversions of its characters, or fail.
void perCharacter(const std::optional<QString>& whole, const QString& text,
                  const std::array<std::optional<QString>, 256>& one, const char* what)
{
    QString expected;
    bool fails = false;
    for (QChar c : text) {
        const auto& part = one[*ansi::code(c)];
        fails = fails || !part;
        if (part)
            expected += *part;
    }
    FUZZ_REQUIRE(fails == !whole,
                 QStringLiteral("%1 of %2 %3").arg(QLatin1String(what), hex(text), fails ? "succeeded" : "failed"));
    FUZZ_REQUIRE(
        fails || *whole == expected,
        QStringLiteral("%1 of %2 gave %3, not %4").arg(QLatin1String(what), hex(text), hex(*whole), hex(expected)));
}

void english(const QString& text)
{
    static const English one;
    const auto stored = tryConvert(EncodeWord, text, E);
    perCharacter(stored, text, one.encoded, "E encoding");
    if (stored) {
        bool typable = true, comesBack = true;
        for (QChar c : text) {
            typable = typable && !isControl(*ansi::code(c));
            comesBack = comesBack && one.comesBack[*ansi::code(c)];
        }
        if (comesBack)
            FUZZ_REQUIRE(DecodeWord(*stored, E) == text, QStringLiteral("E round trip of %1").arg(hex(text)));
        // '%' and '_' are the LIKE pattern characters of the English prefix search.
        if (typable)
            FUZZ_REQUIRE(!stored->contains(QLatin1Char('%')) && !stored->contains(QLatin1Char('_')),
                         QStringLiteral("%1 is stored as %2, with a LIKE wildcard").arg(hex(text), hex(*stored)));
    }

    const auto shown = tryConvert(DecodeWord, text, E);
    perCharacter(shown, text, one.decoded, "E decoding");
    bool encoderWrites = true;
    for (QChar c : text)
        encoderWrites = encoderWrites && one.stored[*ansi::code(c)];
    if (encoderWrites)
        FUZZ_REQUIRE(shown && EncodeWord(*shown, E) == text,
                     QStringLiteral("the stored word %1 does not come back from its display form").arg(hex(text)));
}

void malayalam(const QString& text)
{
    bool encodes = true, decodes = true;
    for (QChar c : text) {
        encodes = encodes && *ansi::code(c) >= 17;
        decodes = decodes && *ansi::code(c) <= 255 - 17;
    }
    const auto stored = tryConvert(EncodeWord, text, M);
    FUZZ_REQUIRE(bool(stored) == encodes, QStringLiteral("M encoding of %1").arg(hex(text)));
    if (stored) {
        FUZZ_REQUIRE(stored->size() == text.size(),
                     QStringLiteral("M encoding changed the length of %1").arg(hex(text)));
        FUZZ_REQUIRE(DecodeWord(*stored, M) == text, QStringLiteral("M round trip of %1").arg(hex(text)));
        const qsizetype half = text.size() / 2;
        FUZZ_REQUIRE(EncodeWord(text.left(half), M) == stored->left(half),
                     QStringLiteral("the stored form of the beginning of %1").arg(hex(text)));
    }
    const auto shown = tryConvert(DecodeWord, text, M);
    FUZZ_REQUIRE(bool(shown) == decodes, QStringLiteral("M decoding of %1").arg(hex(text)));
    if (shown)
        FUZZ_REQUIRE(EncodeWord(*shown, M) == text, QStringLiteral("M round trip of the stored %1").arg(hex(text)));
}

void otherModes(const QString& text)
{
    for (const QString& mode : {text.left(1), text.left(2), text.left(1).toLower()}) {
        if (mode == E || mode == M)
            continue;
        FUZZ_REQUIRE(EncodeWord(text, mode).isEmpty() && DecodeWord(text, mode).isEmpty(),
                     QStringLiteral("mode %1 converted something").arg(hex(mode)));
    }
}

int compare(const QByteArray& a, const QByteArray& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

// The code page and the store text: every code survives both, and the store orders by code.
void codePageAndStoreText(const QByteArray& bytes, const QString& text)
{
    FUZZ_REQUIRE(ansi::toBytes(text) == bytes, QStringLiteral("code page round trip of %1").arg(hex(text)));
    const auto store = ado::toStoreText(text);
    FUZZ_REQUIRE(store && ado::fromStoreText(store->data(), int(store->size())) == text,
                 QStringLiteral("store text round trip of %1").arg(hex(text)));

    const qsizetype half = bytes.size() / 2;
    const QByteArray a = bytes.left(half), b = bytes.mid(half);
    const auto sa = ado::toStoreText(ansi::fromBytes(a)), sb = ado::toStoreText(ansi::fromBytes(b));
    const int byCodes = compare(a, b);
    const int byStore = compare(QByteArray::fromStdString(*sa), QByteArray::fromStdString(*sb));
    FUZZ_REQUIRE(byCodes == byStore, QStringLiteral("the store orders %1 and %2 otherwise than their codes")
                                         .arg(hex(ansi::fromBytes(a)), hex(ansi::fromBytes(b))));

    // The same bytes as a store's text: each code point up to 255 is that code, others pass as they are.
    const QString read = ado::fromStoreText(bytes.constData(), int(bytes.size()));
    QString expected;
    for (QChar c : QString::fromUtf8(bytes))
        expected += c.unicode() <= 0xFF ? ansi::chr(c.unicode()) : c;
    FUZZ_REQUIRE(read == expected, QStringLiteral("store text %1 read as %2").arg(hex(text), fuzzcheck::quoted(read)));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    bool oneByteCodes = !utf8.hasError();
    for (QChar c : decoded)
        oneByteCodes = oneByteCodes && c.unicode() <= 0xFF;
    if (oneByteCodes)
        FUZZ_REQUIRE(ado::toStoreText(read) == bytes.toStdString(),
                     QStringLiteral("store text %1 does not come back").arg(hex(text)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = ansi::fromBytes(bytes);
    codePageAndStoreText(bytes, text);
    english(text);
    malayalam(text);
    otherModes(text);
    return 0;
}
