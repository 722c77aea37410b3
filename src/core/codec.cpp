#include "core/codec.h"

#include "core/ansi.h"

#include <stdexcept>
#include <string>

namespace codec {
namespace {

// The codec's constants. The lexicon builder links this same file, so the words it stores and
// the words the program searches for always agree.
//
// English offset: every code of a stored English word is 101 or more, so no character ever stores
// as SQLite's LIKE wildcards ('%' 0x25, '_' 0x5F), whatever the text. Codes 0-154 encode; printable
// ASCII goes to 0x85-0xE3.
constexpr int EnglishOffset = 101;
// The English mode's letter pairs. Each mark is the code its letter shifts to, a punctuation mark
// there (Q to the pilcrow, Z to the inverted question mark): the store orders headwords by their
// codes, and so the blank, apostrophe, hyphen and the letters keep their alphabetical order. No
// other character shifts onto a mark, so every text that encodes decodes back whole.
constexpr char16_t FirstLetter = u'Q';
constexpr char16_t FirstMark = u'\u00B6'; // 0xB6
constexpr char16_t SecondLetter = u'Z';
constexpr char16_t SecondMark = u'\u00BF'; // 0xBF
// Malayalam offset, subtracted when encoding: every code the keypad adds (0x41 and up) and every
// printable ASCII character, the blank included, stays at 0 or above. Codes below 17 fail.
constexpr int MalayalamOffset = 17;

enum class Mode { None, English, Malayalam };

Mode modeOf(const QString& mode)
{
    if (mode == QLatin1String("E"))
        return Mode::English;
    if (mode == QLatin1String("M"))
        return Mode::Malayalam;
    return Mode::None;
}

QString hex(char16_t u)
{
    return QStringLiteral("U+%1").arg(uint(u), 4, 16, QLatin1Char('0')).toUpper();
}

[[noreturn]] void fail(const char* verb, QChar c, Mode mode, int code, int shifted)
{
    const QString what = QStringLiteral("cannot %1 %2 in mode \"%3\": ")
                             .arg(QLatin1String(verb), hex(c.unicode()),
                                  mode == Mode::English ? QStringLiteral("E") : QStringLiteral("M"));
    const QString why = code < 0 ? QStringLiteral("it has no one-byte code")
                                 : QStringLiteral("its code %1 shifts to %2, outside 0-255").arg(code).arg(shifted);
    throw std::invalid_argument((what + why).toStdString());
}

// Appends c's code shifted by `by`, or fails.
void appendShifted(QString& out, QChar c, int by, Mode mode, const char* verb)
{
    const auto code = ansi::code(c);
    if (!code)
        fail(verb, c, mode, -1, 0);
    const int shifted = *code + by;
    if (shifted < 0 || shifted > 255)
        fail(verb, c, mode, *code, shifted);
    out.append(ansi::chr(shifted));
}

} // namespace

namespace {

// One pass over the text: each character's code is shifted by `by`, or stands for a letter pair.
// Fails through the slow path, which names the character, so no partial result escapes.
QString convert(const QString& text, Mode m, bool encoding)
{
    const int by = m == Mode::English ? (encoding ? EnglishOffset : -EnglishOffset)
                                      : (encoding ? -MalayalamOffset : MalayalamOffset);
    const char* verb = encoding ? "encode" : "decode";
    QString out(text.size(), Qt::Uninitialized);
    QChar* o = out.data();
    for (QChar c : text) {
        if (m == Mode::English) {
            if (encoding && c == FirstLetter) {
                *o++ = QChar(FirstMark);
                continue;
            }
            if (encoding && c == SecondLetter) {
                *o++ = QChar(SecondMark);
                continue;
            }
            if (!encoding && c == FirstMark) {
                *o++ = QChar(FirstLetter);
                continue;
            }
            if (!encoding && c == SecondMark) {
                *o++ = QChar(SecondLetter);
                continue;
            }
        }
        const auto code = ansi::code(c);
        const int shifted = code ? *code + by : -1;
        if (!code || shifted < 0 || shifted > 255) {
            QString ignored;
            appendShifted(ignored, c, by, m, verb); // throws with the reason
        }
        *o++ = ansi::chr(shifted);
    }
    return out;
}

} // namespace

QString EncodeWord(const QString& text, const QString& mode)
{
    const Mode m = modeOf(mode);
    return m == Mode::None ? QString() : convert(text, m, true);
}

QString DecodeWord(const QString& stored, const QString& mode)
{
    const Mode m = modeOf(mode);
    return m == Mode::None ? QString() : convert(stored, m, false);
}

} // namespace codec
