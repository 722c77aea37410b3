#include "core/codec.h"

#include "core/ansi.h"

#include <stdexcept>
#include <string>

namespace codec {
namespace {

// The codec's constants. The lexicon builder links this same file, so the words it stores and
// the words the program searches for always agree.
//
// English offset: printable ASCII 0x20-0x7E encodes to 0x60-0xBE, inside the byte range.
constexpr int EnglishOffset = 64;
// The English mode's letter pairs. Both marks lie outside 0x60-0xBE, so no printable character
// shifts onto a mark (only DEL, 0x7F, shifts to 0xBF). And no printable character ever stores as
// SQLite's LIKE wildcards: '%' would need a code below 0, '_' the control code 0x1F.
constexpr char16_t FirstLetter = u'Q';
constexpr char16_t FirstMark = u'!';       // 0x21
constexpr char16_t SecondLetter = u'Z';
constexpr char16_t SecondMark = u'\u00BF'; // 0xBF, the inverted question mark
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
