#include "lookup/mltt.h"

#include "forms/ansi.h"

#include <QHash>

#include <array>
#include <stdexcept>
#include <vector>

namespace lookup::mltt {
namespace {

struct Code {
    int code;
    const char16_t* shows;
    bool onKeypad; // a key of the on-screen keypad adds this code
};

// What each code from 0x41 up shows; 0x20-0x40 show themselves, the other codes nothing.
// From a public CC0 map of the ML-TT font family.
constexpr Code Table[] = {
    {0x41, u"\u0D05", true}, // അ
    {0x42, u"\u0D06", true}, // ആ
    {0x43, u"\u0D07", true}, // ഇ
    {0x44, u"\u0D09", true}, // ഉ
    {0x45, u"\u0D0B", true}, // ഋ
    {0x46, u"\u0D0E", true}, // എ
    {0x47, u"\u0D0F", true}, // ഏ
    {0x48, u"\u0D12", true}, // ഒ
    {0x49, u"\u0D15", true}, // ക
    {0x4A, u"\u0D16", true}, // ഖ
    {0x4B, u"\u0D17", true}, // ഗ
    {0x4C, u"\u0D18", true}, // ഘ
    {0x4D, u"\u0D19", true}, // ങ
    {0x4E, u"\u0D1A", true}, // ച
    {0x4F, u"\u0D1B", true}, // ഛ
    {0x50, u"\u0D1C", true}, // ജ
    {0x51, u"\u0D1D", true}, // ഝ
    {0x52, u"\u0D1E", true}, // ഞ
    {0x53, u"\u0D1F", true}, // ട
    {0x54, u"\u0D20", true}, // ഠ
    {0x55, u"\u0D21", true}, // ഡ
    {0x56, u"\u0D22", true}, // ഢ
    {0x57, u"\u0D23", true}, // ണ
    {0x58, u"\u0D24", true}, // ത
    {0x59, u"\u0D25", true}, // ഥ
    {0x5A, u"\u0D26", true}, // ദ
    {0x5B, u"\u0D27", true}, // ധ
    {0x5C, u"\u0D28", true}, // ന
    {0x5D, u"\u0D2A", true}, // പ
    {0x5E, u"\u0D2B", true}, // ഫ
    {0x5F, u"\u0D2C", true}, // ബ
    {0x60, u"\u0D2D", true}, // ഭ
    {0x61, u"\u0D2E", true}, // മ
    {0x62, u"\u0D2F", true}, // യ
    {0x63, u"\u0D30", true}, // ര
    {0x64, u"\u0D31", true}, // റ
    {0x65, u"\u0D32", true}, // ല
    {0x66, u"\u0D33", true}, // ള
    {0x67, u"\u0D34", true}, // ഴ
    {0x68, u"\u0D35", true}, // വ
    {0x69, u"\u0D36", true}, // ശ
    {0x6A, u"\u0D37", true}, // ഷ
    {0x6B, u"\u0D38", true}, // സ
    {0x6C, u"\u0D39", true}, // ഹ
    {0x6D, u"\u0D3E", true}, // ◌ാ
    {0x6E, u"\u0D3F", true}, // ◌ി
    {0x6F, u"\u0D40", true}, // ◌ീ
    {0x70, u"\u0D41", true}, // ◌ു
    {0x71, u"\u0D42", true}, // ◌ൂ
    {0x72, u"\u0D43", false}, // ◌ൃ
    {0x73, u"\u0D46", true}, // ◌െ
    {0x74, u"\u0D47", true}, // ◌േ
    {0x75, u"\u0D57", true}, // ◌ൗ
    {0x76, u"\u0D4D", true}, // ◌്
    {0x77, u"\u0D02", true}, // ം
    {0x78, u"\u0D03", true}, // ഃ
    {0x79, u"\u0D4D\u0D2F", true}, // ◌്യ
    {0x7A, u"\u0D4D\u0D35", true}, // ◌്വ
    {0x7B, u"\u0D4D\u0D30", true}, // ◌്ര
    {0x7C, u"\u0D4D\u0D2F\u0D41", false}, // ◌്യു
    {0x7D, u"\u0D4D\u0D2F\u0D42", false}, // ◌്യൂ
    {0xA1, u"\u0D15\u0D4D\u0D15", true}, // ക്ക
    {0xA2, u"\u0D15\u0D4D\u0D32", false}, // ക്ല
    {0xA3, u"\u0D15\u0D4D\u0D37", true}, // ക്ഷ
    {0xA4, u"\u0D17\u0D4D\u0D17", false}, // ഗ്ഗ
    {0xA5, u"\u0D17\u0D4D\u0D32", false}, // ഗ്ല
    {0xA6, u"\u0D19\u0D4D\u0D15", true}, // ങ്ക
    {0xA7, u"\u0D19\u0D4D\u0D19", true}, // ങ്ങ
    {0xA8, u"\u0D1A\u0D4D\u0D1A", true}, // ച്ച
    {0xA9, u"\u0D1E\u0D4D\u0D1A", true}, // ഞ്ച
    {0xAA, u"\u0D1E\u0D4D\u0D1E", true}, // ഞ്ഞ
    {0xAB, u"\u0D1F\u0D4D\u0D1F", true}, // ട്ട
    {0xAC, u"\u0D7A", true}, // ൺ
    {0xAD, u"\u0D23\u0D4D\u0D1F", true}, // ണ്ട
    {0xAE, u"\u0D23\u0D4D\u0D23", true}, // ണ്ണ
    {0xAF, u"\u0D24\u0D4D\u0D24", true}, // ത്ത
    {0xB0, u"\u0D24\u0D4D\u0D25", false}, // ത്ഥ
    {0xB1, u"\u0D26\u0D4D\u0D26", false}, // ദ്ദ
    {0xB2, u"\u0D26\u0D4D\u0D27", false}, // ദ്ധ
    {0xB3, u"\u0D7B", true}, // ൻ
    {0xB4, u"\u0D28\u0D4D\u0D24", true}, // ന്ത
    {0xB5, u"\u0D28\u0D4D\u0D26", true}, // ന്ദ
    {0xB6, u"\u0D28\u0D4D\u0D28", true}, // ന്ന
    {0xB7, u"\u0D28\u0D4D\u0D2E", false}, // ന്മ
    {0xB8, u"\u0D2A\u0D4D\u0D2A", true}, // പ്പ
    {0xB9, u"\u0D2A\u0D4D\u0D32", false}, // പ്ല
    {0xBA, u"\u0D2C\u0D4D\u0D2C", false}, // ബ്ബ
    {0xBB, u"\u0D2C\u0D4D\u0D32", false}, // ബ്ല
    {0xBC, u"\u0D2E\u0D4D\u0D2A", true}, // മ്പ
    {0xBD, u"\u0D2E\u0D4D\u0D2E", true}, // മ്മ
    {0xBE, u"\u0D2E\u0D4D\u0D32", false}, // മ്ല
    {0xBF, u"\u0D2F\u0D4D\u0D2F", true}, // യ്യ
    {0xC0, u"\u0D7C", true}, // ർ
    {0xC1, u"\u0D31\u0D4D\u0D31", false}, // റ്റ
    {0xC2, u"\u0D7D", true}, // ൽ
    {0xC3, u"\u0D32\u0D4D\u0D32", true}, // ല്ല
    {0xC4, u"\u0D7E", true}, // ൾ
    {0xC5, u"\u0D33\u0D4D\u0D33", true}, // ള്ള
    {0xC6, u"\u0D35\u0D4D\u0D35", true}, // വ്വ
    {0xC7, u"\u0D36\u0D4D\u0D32", false}, // ശ്ല
    {0xC8, u"\u0D36\u0D4D\u0D36", false}, // ശ്ശ
    {0xC9, u"\u0D38\u0D4D\u0D32", false}, // സ്ല
    {0xCA, u"\u0D38\u0D4D\u0D38", false}, // സ്സ
    {0xCB, u"\u0D39\u0D4D\u0D32", false}, // ഹ്ല
    {0xCC, u"\u0D38\u0D4D\u0D31\u0D4D\u0D31", false}, // സ്റ്റ
    {0xCD, u"\u0D21\u0D4D\u0D21", false}, // ഡ്ഡ
    {0xCE, u"\u0D15\u0D4D\u0D1F", false}, // ക്ട
    {0xCF, u"\u0D2C\u0D4D\u0D27", false}, // ബ്ധ
    {0xD0, u"\u0D2C\u0D4D\u0D26", false}, // ബ്ദ
    {0xD1, u"\u0D1A\u0D4D\u0D1B", false}, // ച്ഛ
    {0xD2, u"\u0D39\u0D4D\u0D2E", false}, // ഹ്മ
    {0xD3, u"\u0D39\u0D4D\u0D28", false}, // ഹ്ന
    {0xD4, u"\u0D28\u0D4D\u0D27", false}, // ന്ധ
    {0xD5, u"\u0D24\u0D4D\u0D38", false}, // ത്സ
    {0xD6, u"\u0D1C\u0D4D\u0D1C", false}, // ജ്ജ
    {0xD7, u"\u0D23\u0D4D\u0D2E", false}, // ണ്മ
    {0xD8, u"\u0D38\u0D4D\u0D25", true}, // സ്ഥ
    {0xD9, u"\u0D28\u0D4D\u0D25", false}, // ന്ഥ
    {0xDA, u"\u0D1C\u0D4D\u0D1E", true}, // ജ്ഞ
    {0xDB, u"\u0D24\u0D4D\u0D2D", false}, // ത്ഭ
    {0xDC, u"\u0D17\u0D4D\u0D2E", false}, // ഗ്മ
    {0xDD, u"\u0D36\u0D4D\u0D1A", false}, // ശ്ച
    {0xDE, u"\u0D23\u0D4D\u0D27", false}, // ണ്ധ
    {0xDF, u"\u0D24\u0D4D\u0D2E", false}, // ത്മ
    {0xE0, u"\u0D15\u0D4D\u0D24", false}, // ക്ത
    {0xE1, u"\u0D17\u0D4D\u0D28", false}, // ഗ്ന
    {0xE2, u"\u0D28\u0D4D\u0D31", true}, // ന്റ
    {0xE3, u"\u0D37\u0D4D\u0D1F", false}, // ഷ്ട
    {0xE4, u"\u0D31\u0D4D\u0D31", true}, // റ്റ
    {0xE5, u"\u0D79", false}, // ൹
    {0xE6, u"\u0D15\u0D41", false}, // കു
    {0xE7, u"\u0D15\u0D4D\u0D15\u0D41", false}, // ക്കു
    {0xE8, u"\u0D30\u0D47", false}, // രേ
    {0xE9, u"\u0D23\u0D41", false}, // ണു
    {0xEA, u"\u0D30\u0D41", false}, // രു
    {0xEB, u"\u0D28\u0D41", false}, // നു
    {0xEC, u"\u0D28\u0D4D\u0D28\u0D41", false}, // ന്നു
    {0xED, u"\u0D2F\u0D4D\u0D15\u0D4D\u0D15", false}, // യ്ക്ക
    {0xF2, u"\u0D28\u0D4D\u0D2E", false}, // ന്മ
    {0xFE, u"\u002D", false}, // -
};

// Codes that the conversion treats specially.
constexpr int LetterI = 0x43, LetterU = 0x44, LetterE = 0x46, LetterO = 0x48;
constexpr int SignAA = 0x6D, SignE = 0x73, SignEE = 0x74, AuMark = 0x75, Virama = 0x76;
constexpr int SignYa = 0x79, SignVa = 0x7A, SignRa = 0x7B, SignYu = 0x7C, SignYuu = 0x7D;

constexpr char16_t uVirama = 0x0D4D;
constexpr char16_t uYa = 0x0D2F, uRa = 0x0D30, uVa = 0x0D35;
constexpr char16_t uSignE = 0x0D46, uSignEE = 0x0D47, uSignAI = 0x0D48;
constexpr char16_t uSignO = 0x0D4A, uSignOO = 0x0D4B, uSignAU = 0x0D4C;
constexpr char16_t ZWNJ = 0x200C, ZWJ = 0x200D;

bool isConsonant(char16_t c)
{
    return c >= 0x0D15 && c <= 0x0D39;
}

struct Maps {
    std::array<QString, 256> shows;     // code -> its Unicode text, empty when it shows nothing
    QHash<QString, int> keypadConjunct; // "C്C" -> the keypad's code for it
    QHash<char16_t, int> single;        // one character -> its code
};

const Maps& maps()
{
    static const Maps m = [] {
        Maps m;
        for (char16_t c = 0x20; c <= 0x40; ++c) {
            m.shows[c] = QString(QChar(c));
            m.single.insert(c, c);
        }
        for (const Code& e : Table) {
            const QString text = QString::fromUtf16(e.shows);
            m.shows[e.code] = text;
            // Writing uses every one-character code (ASCII first, so '-' stays 0x2D rather than
            // 0xFE) but only the conjuncts the keypad has keys for.
            if (text.size() == 1 && !m.single.contains(text[0].unicode()))
                m.single.insert(text[0].unicode(), e.code);
            else if (e.onKeypad && text.size() == 3 && isConsonant(text[0].unicode()))
                m.keypadConjunct.insert(text, e.code);
        }
        return m;
    }();
    return m;
}

QString codePointAt(const QString& u, qsizetype i)
{
    char32_t cp = u[i].unicode();
    if (u[i].isHighSurrogate() && i + 1 < u.size() && u[i + 1].isLowSurrogate())
        cp = QChar::surrogateToUcs4(u[i], u[i + 1]);
    return QStringLiteral("U+%1").arg(uint(cp), 4, 16, QLatin1Char('0')).toUpper();
}

[[noreturn]] void noForm(const QString& u, qsizetype i)
{
    throw std::invalid_argument(QStringLiteral("no ML-TT form for %1").arg(codePointAt(u, i)).toStdString());
}

void put(QString& out, int code)
{
    out.append(ansi::chr(code));
}

// NFC, then the chillus written consonant+virama+ZWJ as the atomic chillus; the older spellings of
// ന്റ with the chillu (ൻ്റ, and ന്‍്റ with the ZWJ chillu) as ന്റ.
QString prepare(const QString& text)
{
    const QString u = text.normalized(QString::NormalizationForm_C);
    QString out;
    out.reserve(u.size());
    for (qsizetype i = 0; i < u.size(); ++i) {
        const char16_t c = u[i].unicode();
        if (i + 2 < u.size() && u[i + 1] == uVirama && u[i + 2] == ZWJ) {
            char16_t chillu = 0;
            switch (c) {
            case 0x0D23: chillu = 0x0D7A; break; // ണ -> ൺ
            case 0x0D28: chillu = 0x0D7B; break; // ന -> ൻ
            case 0x0D30: chillu = 0x0D7C; break; // ര -> ർ
            case 0x0D32: chillu = 0x0D7D; break; // ല -> ൽ
            case 0x0D33: chillu = 0x0D7E; break; // ള -> ൾ
            case 0x0D15: chillu = 0x0D7F; break; // ക -> ൿ
            }
            if (chillu) {
                out.append(QChar(chillu));
                i += 2;
                continue;
            }
        }
        out.append(u[i]);
    }
    return out.replace(QStringLiteral("\u0D7B\u0D4D\u0D31"), QStringLiteral("\u0D28\u0D4D\u0D31"));
}

// One glyph group of a consonant cluster: the ra sign before it, a consonant or keypad conjunct,
// then the post-base ്യ/്വ and a visible virama.
struct Unit {
    QString pre;
    QString base;
    QString post;
};

// Writes the consonant cluster that starts at u[i] and the vowel sign that follows it; returns
// the position after them.
qsizetype cluster(const QString& u, qsizetype i, QString& out)
{
    const Maps& m = maps();
    const qsizetype n = u.size();
    std::vector<Unit> units;
    bool endsInVirama = false;
    for (bool more = true; more;) {
        more = false;
        Unit unit;
        const auto conjunct = m.keypadConjunct.constFind(u.mid(i, 3));
        if (conjunct != m.keypadConjunct.constEnd()) {
            put(unit.base, *conjunct);
            i += 3;
        } else {
            const auto code = m.single.constFind(u[i].unicode());
            if (code == m.single.constEnd())
                noForm(u, i); // a consonant the font has no code for, such as ഩ
            put(unit.base, *code);
            i += 1;
        }
        while (i < n && u[i] == uVirama) {
            const char16_t after = i + 1 < n ? u[i + 1].unicode() : 0;
            if (after == uYa || after == uVa) {
                put(unit.post, after == uYa ? SignYa : SignVa);
                i += 2;
                continue;
            }
            if (after == uRa && unit.pre.isEmpty() && unit.post.isEmpty()) {
                put(unit.pre, SignRa);
                i += 2;
                continue;
            }
            // No sign or conjunct for it: the virama stays visible, as after a ZWNJ.
            put(unit.post, Virama);
            i += after == ZWNJ ? 2 : 1;
            more = i < n && isConsonant(u[i].unicode());
            endsInVirama = !more;
            break;
        }
        units.push_back(unit);
    }

    // A vowel sign after a visible virama belongs to no consonant; the caller deals with it.
    QString before, after;
    const char16_t sign = !endsInVirama && i < n ? u[i].unicode() : 0;
    switch (sign) {
    case uSignE: put(before, SignE); break;
    case uSignEE: put(before, SignEE); break;
    case uSignAI: put(before, SignE); put(before, SignE); break;
    case uSignO: put(before, SignE); put(after, SignAA); break;
    case uSignOO: put(before, SignEE); put(after, SignAA); break;
    case uSignAU: put(before, SignE); put(after, AuMark); break;
    case 0x0D3E: case 0x0D3F: case 0x0D40: case 0x0D41: case 0x0D42: case 0x0D43: case 0x0D57:
        put(after, m.single.value(sign));
        break;
    }
    if (!before.isEmpty() || !after.isEmpty())
        ++i;

    // The vowel's pre-base part stands before the last glyph group, ahead of its ra sign.
    for (std::size_t k = 0; k < units.size(); ++k) {
        if (k + 1 == units.size())
            out += before;
        out += units[k].pre + units[k].base + units[k].post;
    }
    out += after;
    return i;
}

} // namespace

QString fromUnicode(const QString& unicodeMalayalam)
{
    const Maps& m = maps();
    const QString u = prepare(unicodeMalayalam);
    QString out;
    out.reserve(u.size());
    for (qsizetype i = 0; i < u.size();) {
        const char16_t c = u[i].unicode();
        if (isConsonant(c)) {
            i = cluster(u, i, out);
            continue;
        }
        switch (c) {
        case 0x0D08: put(out, LetterI); put(out, AuMark); break; // ഈ
        case 0x0D0A: put(out, LetterU); put(out, AuMark); break; // ഊ
        case 0x0D10: put(out, SignE); put(out, LetterE); break;  // ഐ
        case 0x0D13: put(out, LetterO); put(out, SignAA); break; // ഓ
        case 0x0D14: put(out, LetterO); put(out, AuMark); break; // ഔ
        case uSignE: case uSignEE: case uSignAI: case uSignO: case uSignOO: case uSignAU:
            throw std::invalid_argument(
                QStringLiteral("vowel sign %1 with no consonant before it").arg(codePointAt(u, i)).toStdString());
        default: {
            const auto code = m.single.constFind(c);
            if (code == m.single.constEnd())
                noForm(u, i);
            put(out, *code);
        }
        }
        ++i;
    }
    return out;
}

namespace {

bool isBase(int code)
{
    if (code < 0)
        return false;
    const QString& text = maps().shows[code];
    return !text.isEmpty() && isConsonant(text.front().unicode()) && isConsonant(text.back().unicode());
}

QString shows(int code)
{
    const QString& text = maps().shows[code];
    if (text.isEmpty())
        throw std::invalid_argument(
            QStringLiteral("no Unicode form for code 0x%1")
                .arg(QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0')))
                .toStdString());
    return text;
}

// Reads the glyph group at codes[i] (an optional ra sign, a consonant or conjunct, post-base signs).
std::size_t unit(const std::vector<int>& codes, std::size_t i, QString& out)
{
    auto at = [&](std::size_t p) { return p < codes.size() ? codes[p] : -1; };
    const bool ra = codes[i] == SignRa;
    if (ra) {
        if (!isBase(at(i + 1))) {
            out += shows(SignRa);
            return i + 1;
        }
        ++i;
    }
    out += shows(codes[i++]);
    if (ra)
        out += QStringView(u"\u0D4D\u0D30");
    while (at(i) == SignYa || at(i) == SignVa || at(i) == SignYu || at(i) == SignYuu)
        out += shows(codes[i++]);
    return i;
}

// Whether fromUnicode reads a virama after a glyph group, followed by `next`, as part of a sign or
// conjunct rather than as a visible virama. `plainBase` is the group's code when the group has no
// ra sign and no post-base sign, -1 otherwise.
bool joinsAfterVirama(int plainBase, char16_t next)
{
    if (next == uYa || next == uVa)
        return true;
    if (plainBase < 0)
        return false;
    if (next == uRa)
        return true;
    const QString& base = maps().shows[plainBase];
    return base.size() == 1 && maps().keypadConjunct.contains(base + QChar(uVirama) + QChar(next));
}

} // namespace

QString toUnicode(const QString& text)
{
    std::vector<int> codes;
    codes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto code = ansi::code(text[i]);
        if (!code)
            throw std::invalid_argument(
                QStringLiteral("%1 is not a one-byte code").arg(codePointAt(text, i)).toStdString());
        codes.push_back(*code);
    }
    auto at = [&](std::size_t p) { return p < codes.size() ? codes[p] : -1; };

    QString out;
    out.reserve(text.size() * 2);
    // Where a visible virama after a glyph group ends in `out`, and the group's one code when it is
    // no more than a consonant or conjunct (-1 otherwise).
    struct Visible {
        qsizetype end;
        int plainBase;
    };
    std::vector<Visible> viramas;
    for (std::size_t i = 0; i < codes.size();) {
        const int c = codes[i];
        if (c == SignE || c == SignEE) {
            std::size_t j = i;
            while (at(j) == SignE || at(j) == SignEE)
                ++j;
            // The vowel is the last sign of the run, or its last two when they make ൈ; any sign
            // before them has nothing to stand before and shows as itself.
            const bool ai = j - i >= 2 && codes[j - 1] == SignE && codes[j - 2] == SignE;
            const std::size_t first = ai ? j - 2 : j - 1;
            for (std::size_t p = i; p < first; ++p)
                out += shows(codes[p]);
            char16_t vowel = ai ? uSignAI : codes[first] == SignE ? uSignE : uSignEE;
            if (at(j) == SignRa || isBase(at(j))) {
                j = unit(codes, j, out);
                if (!ai && at(j) == SignAA) {
                    vowel = vowel == uSignE ? uSignO : uSignOO;
                    ++j;
                } else if (vowel == uSignE && at(j) == AuMark) {
                    vowel = uSignAU;
                    ++j;
                }
                out += QChar(vowel);
            } else if (vowel == uSignE && at(j) == LetterE) {
                out += QChar(0x0D10); // ഐ
                ++j;
            } else {
                out += QChar(vowel);
            }
            i = j;
            continue;
        }
        if (c == SignRa || isBase(c)) {
            const std::size_t start = i;
            i = unit(codes, i, out);
            if (at(i) == Virama) {
                out += QChar(uVirama);
                ++i;
                viramas.push_back({out.size(), i == start + 2 && isBase(c) ? c : -1});
            }
            continue;
        }
        const int next = at(i + 1);
        char16_t vowel = 0;
        if (c == LetterI && next == AuMark)
            vowel = 0x0D08; // ഈ
        else if (c == LetterU && next == AuMark)
            vowel = 0x0D0A; // ഊ
        else if (c == LetterO && next == SignAA)
            vowel = 0x0D13; // ഓ
        else if (c == LetterO && next == AuMark)
            vowel = 0x0D14; // ഔ
        if (vowel) {
            out += QChar(vowel);
            i += 2;
        } else {
            out += shows(c);
            i += 1;
        }
    }
    // Read back, the virama would join what follows it into a sign or a keypad conjunct: a ZWNJ
    // keeps it visible.
    for (auto v = viramas.rbegin(); v != viramas.rend(); ++v)
        if (v->end < out.size() && joinsAfterVirama(v->plainBase, out[v->end].unicode()))
            out.insert(v->end, QChar(ZWNJ));
    return out.normalized(QString::NormalizationForm_C);
}

} // namespace lookup::mltt
