#include "core/mlttinput.h"

#include "core/ansi.h"
#include "core/mltt.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace mltt {
namespace {

constexpr char16_t ZWNJ = 0x200C, ZWJ = 0x200D;

// Whether `c` is the code of a Malayalam letter or sign, and so part of a word of codes. The blank,
// digits and punctuation below 0x41 stand for themselves and end a word.
bool isMalayalamCode(QChar c)
{
    const auto code = ansi::code(c);
    if (!code || *code < 0x41)
        return false;
    try {
        return isUnicodeMalayalam(toUnicode(QString(c)).front());
    } catch (const std::invalid_argument&) {
        return false; // a code that shows nothing
    }
}

qsizetype wordStart(const QString& text)
{
    qsizetype i = text.size();
    while (i > 0 && isMalayalamCode(text[i - 1]))
        --i;
    return i;
}

// The codes of `c` standing on its own, or nothing when it has none.
std::optional<QString> alone(QChar c)
{
    try {
        return fromUnicode(QString(c));
    } catch (const std::invalid_argument&) { }
    // A vowel sign drawn before its consonant, with none before it: its codes around a consonant,
    // less the consonant (െ alone is what the keypad's key for it adds).
    try {
        const QString ka = fromUnicode(QStringLiteral("\u0D15"));
        QString around = fromUnicode(QStringLiteral("\u0D15") + c);
        around.remove(around.indexOf(ka), ka.size());
        return around;
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

} // namespace

bool isUnicodeMalayalam(QChar c)
{
    return (c.unicode() >= 0x0D00 && c.unicode() <= 0x0D7F) || c.unicode() == ZWNJ || c.unicode() == ZWJ;
}

Entered enter(const QString& before, const QString& typed, const QString& spelling)
{
    QString text = before;
    qsizetype changedFrom = before.size();
    // The word of codes at the end of `text`, from `word` on, and its Unicode (empty: read it from
    // the codes when needed).
    qsizetype word = wordStart(text);
    QString unicode = spelling;
    for (QChar c : typed) {
        if (!isUnicodeMalayalam(c)) {
            text += c;
            if (!isMalayalamCode(c))
                word = text.size();
            unicode.clear();
            continue;
        }
        if (unicode.isEmpty())
            unicode = toUnicode(text.mid(word)); // every code of a word shows something
        try {
            const QString codes = fromUnicode(unicode + c);
            text.replace(word, text.size() - word, codes);
            changedFrom = std::min(changedFrom, word);
            unicode += c;
            continue;
        } catch (const std::invalid_argument&) { }
        // It does not join the word (a vowel sign after a blank, a letter without a code).
        if (const auto codes = alone(c)) {
            text += *codes;
            unicode.clear();
        } else if (c.unicode() != ZWNJ && c.unicode() != ZWJ) {
            text += c;
            word = text.size();
            unicode.clear();
        }
    }
    return {before.size() - changedFrom, text.mid(changedFrom), unicode};
}

} // namespace mltt
