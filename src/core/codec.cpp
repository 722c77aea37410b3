#include "core/codec.h"

#include "core/ansi.h"

#include <array>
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

int offset(Mode m, bool encoding)
{
    return m == Mode::English ? (encoding ? EnglishOffset : -EnglishOffset)
                              : (encoding ? -MalayalamOffset : MalayalamOffset);
}

// The codec converts each character on its own, so what a mode does to all 256 codes fits in one
// table: long result lists are decoded by the thousand rows.
constexpr char16_t Fails = 0xFFFF; // no code stands for it
using Table = std::array<char16_t, 256>;

Table makeTable(Mode m, bool encoding)
{
    Table t;
    for (int code = 0; code < 256; ++code) {
        const QChar c = ansi::chr(code);
        const int shifted = code + offset(m, encoding);
        t[code] = shifted >= 0 && shifted <= 255 ? ansi::chr(shifted).unicode() : Fails;
        if (m == Mode::English) {
            if (encoding && c == FirstLetter)
                t[code] = FirstMark;
            else if (encoding && c == SecondLetter)
                t[code] = SecondMark;
            else if (!encoding && c == FirstMark)
                t[code] = FirstLetter;
            else if (!encoding && c == SecondMark)
                t[code] = SecondLetter;
        }
    }
    return t;
}

const Table& table(Mode m, bool encoding)
{
    static const std::array<Table, 4> tables = {makeTable(Mode::English, true), makeTable(Mode::English, false),
                                                makeTable(Mode::Malayalam, true), makeTable(Mode::Malayalam, false)};
    return tables[(m == Mode::Malayalam ? 2 : 0) + (encoding ? 0 : 1)];
}

// One pass over the text. A character that fails stops it, named, so no partial result escapes.
QString convert(const QString& text, Mode m, bool encoding)
{
    const Table& t = table(m, encoding);
    QString out(text.size(), Qt::Uninitialized);
    QChar* o = out.data();
    for (QChar c : text) {
        const auto code = ansi::code(c);
        const char16_t to = code ? t[*code] : Fails;
        if (to == Fails)
            fail(encoding ? "encode" : "decode", c, m, code.value_or(-1), code.value_or(0) + offset(m, encoding));
        *o++ = QChar(to);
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
