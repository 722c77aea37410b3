// Unicode Malayalam <-> ML-TT codes, on any bytes: read as UTF-8 for the way in and for text typed
// into a Malayalam box; for the way out as a text of one-byte codes, and as a word composed on the
// keypad (each byte a key).
#include "fuzzcheck.h"

#include "core/ansi.h"
#include "core/keycodes.h"
#include "core/mltt.h"
#include "core/mlttinput.h"

#include <QSet>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>

using fuzzcheck::hex;
using fuzzcheck::quoted;
using mltt::fromUnicode;
using mltt::toUnicode;

namespace {

struct Converted {
    std::optional<QString> text;
    QString failure;
};

Converted convert(QString (*conversion)(const QString&), const QString& text)
{
    try {
        return {conversion(text), {}};
    } catch (const std::invalid_argument& e) {
        return {std::nullopt, QString::fromUtf8(e.what())};
    }
}

// The codes a word may be written in: what the keypad adds, what it cannot compose (ൃ and ൹),
// and the blank, digits and punctuation 0x20-0x40, which come from the keyboard.
const QSet<int>& keypadCodes()
{
    static const QSet<int> set = [] {
        QSet<int> s{0x72, 0xE5};
        for (int c = 0x20; c <= 0x40; ++c)
            s.insert(c);
        for (int key = 0; key < keycodes::keyCount; ++key)
            s.insert(keycodes::addedCode(key));
        return s;
    }();
    return set;
}

// The other spellings in common use of a text written with atomic chillus and ന്റ.
QList<QString> otherSpellings(const QString& text)
{
    const QString nta = QStringLiteral("\u0D28\u0D4D\u0D31");
    QString zwjChillus = text;
    for (const auto& [chillu, consonant] : {std::pair{u'\u0D7A', u'\u0D23'},
                                            {u'\u0D7B', u'\u0D28'},
                                            {u'\u0D7C', u'\u0D30'},
                                            {u'\u0D7D', u'\u0D32'},
                                            {u'\u0D7E', u'\u0D33'}})
        zwjChillus.replace(QChar(chillu), QString(QChar(consonant)) + QStringLiteral("\u0D4D\u200D"));
    return {zwjChillus, QString(text).replace(nta, QStringLiteral("\u0D7B\u0D4D\u0D31")),
            QString(text).replace(nta, QStringLiteral("\u0D28\u0D4D\u200D\u0D4D\u0D31"))};
}

// Returns the codes of the text, when it converts.
std::optional<QString> wayIn(const QString& unicode)
{
    const Converted codes = convert(fromUnicode, unicode);
    if (!codes.text) {
        // A failure names a character of the text (a chillu written with ZWJ by the chillu).
        const qsizetype at = codes.failure.indexOf(QLatin1String("U+"));
        bool ok = false;
        const uint named = at < 0 ? 0 : codes.failure.mid(at + 2, 6).section(QLatin1Char(' '), 0, 0).toUInt(&ok, 16);
        const bool chillu = named >= 0x0D7A && named <= 0x0D7F && unicode.contains(QChar(0x200D));
        FUZZ_REQUIRE(ok && (chillu || unicode.normalized(QString::NormalizationForm_C).toUcs4().contains(named)),
                     QStringLiteral("%1 failed with \"%2\"").arg(quoted(unicode), codes.failure));
    } else {
        for (QChar c : *codes.text)
            FUZZ_REQUIRE(keypadCodes().contains(*ansi::code(c)),
                         QStringLiteral("%1 gave %2, which holds a code no key composes")
                             .arg(quoted(unicode), hex(*codes.text)));
        const Converted back = convert(toUnicode, *codes.text);
        FUZZ_REQUIRE(
            back.text,
            QStringLiteral("%1 gave %2, which shows nothing: %3").arg(quoted(unicode), hex(*codes.text), back.failure));
        const Converted again = convert(fromUnicode, *back.text);
        FUZZ_REQUIRE(again.text == codes.text, QStringLiteral("%1 gave %2, shown as %3, which gives %4")
                                                   .arg(quoted(unicode), hex(*codes.text), quoted(*back.text),
                                                        again.text ? hex(*again.text) : again.failure));
    }
    for (const QString& spelling : otherSpellings(unicode)) {
        const Converted other = convert(fromUnicode, spelling);
        FUZZ_REQUIRE(other.text == codes.text,
                     QStringLiteral("%1 gave %2 but its spelling %3 gave %4")
                         .arg(quoted(unicode), codes.text ? hex(*codes.text) : codes.failure, quoted(spelling),
                              other.text ? hex(*other.text) : other.failure));
    }
    return codes.text;
}

// Codes of any kind (a keypad composes whatever keys are pressed) shown and written again: what is
// written then keeps the header's round trip, so forming a word again changes it at most once.
void wayOut(const QString& codes)
{
    const Converted shown = convert(toUnicode, codes);
    if (!shown.text)
        return;
    // The one spelling toUnicode promises: NFC, atomic chillus, ന്റ as ന+്+റ.
    FUZZ_REQUIRE(*shown.text == shown.text->normalized(QString::NormalizationForm_C)
                     && !shown.text->contains(QChar(0x200D))
                     && !shown.text->contains(QStringLiteral("\u0D7B\u0D4D\u0D31")),
                 QStringLiteral("%1 shows %2, not in the one spelling").arg(hex(codes), quoted(*shown.text)));
    const Converted written = convert(fromUnicode, *shown.text);
    if (!written.text)
        return;
    const Converted again = convert(toUnicode, *written.text);
    FUZZ_REQUIRE(again.text, QStringLiteral("%1 shows %2, written %3, which shows nothing: %4")
                                 .arg(hex(codes), quoted(*shown.text), hex(*written.text), again.failure));
    const Converted rewritten = convert(fromUnicode, *again.text);
    FUZZ_REQUIRE(rewritten.text == written.text,
                 QStringLiteral("%1 shows %2, written %3, which shows %4, written %5")
                     .arg(hex(codes), quoted(*shown.text), hex(*written.text), quoted(*again.text),
                          rewritten.text ? hex(*rewritten.text) : rewritten.failure));
}

// Unicode typed into an empty Malayalam box one character at a time, as a keyboard layout sends it,
// gives the box what pasting it whole gives, and for a text that converts, its codes: the search
// then finds what the same word finds from the keypad.
void typed(const QString& unicode, const std::optional<QString>& codes)
{
    QString box, spelling;
    for (qsizetype i = 0; i < unicode.size();) {
        const qsizetype n = unicode[i].isHighSurrogate() && i + 1 < unicode.size() ? 2 : 1;
        const mltt::Entered e = mltt::enter(box, unicode.mid(i, n), spelling);
        FUZZ_REQUIRE(e.replaced >= 0 && e.replaced <= box.size(),
                     QStringLiteral("typing %1 after %2 replaces %3 characters")
                         .arg(quoted(unicode.mid(i, n)), hex(box))
                         .arg(e.replaced));
        box = box.left(box.size() - e.replaced) + e.text;
        spelling = e.spelling;
        i += n;
    }
    const QString pasted = mltt::enter({}, unicode).text;
    FUZZ_REQUIRE(box == pasted,
                 QStringLiteral("%1 typed gives %2, pasted %3").arg(quoted(unicode), hex(box), hex(pasted)));
    FUZZ_REQUIRE(!codes || box == *codes, QStringLiteral("%1 typed gives %2, converted %3")
                                              .arg(quoted(unicode), hex(box), hex(codes.value_or(QString()))));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString unicode = QString::fromUtf8(bytes);
    const auto codes = wayIn(unicode);
    // Each key converts the word before it again: long texts would only slow the search down.
    if (unicode.size() <= 64)
        typed(unicode, codes);
    wayOut(ansi::fromBytes(bytes));
    QString composed;
    for (char b : bytes)
        composed += ansi::chr(keycodes::addedCode(static_cast<unsigned char>(b) % keycodes::keyCount));
    wayOut(composed);
    return 0;
}
