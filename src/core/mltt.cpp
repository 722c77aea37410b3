#include "core/mltt.h"

#include "core/ansi.h"
#include "core/keycodes.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace mltt {
namespace {

struct Code {
    int code;
    const char16_t* shows;
};

// What each code shows, from data/mltt.tsv; 0x20-0x40 not listed there show themselves, the
// other codes nothing.
constexpr Code Table[] = {
#include "mltt_table.inc"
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

// The keypad's conjunct codes by their first consonant: the two characters after it, and the code.
struct Conjunct {
    char16_t second, third;
    int code;
};

// Looked up once per character of every word a lexicon holds, so by index, not by hash.
struct Maps {
    // Code -> its Unicode text, empty when it shows nothing; and its character in program text.
    std::array<QString, 256> shows;
    std::array<QChar, 256> chars;
    // One character -> its code, -1 for none.
    std::vector<std::int16_t> single = std::vector<std::int16_t>(0x10000, -1);
    // By first consonant.
    std::array<std::vector<Conjunct>, 0x0D3A - 0x0D15> conjuncts;

    int conjunct(char16_t first, char16_t second, char16_t third) const
    {
        if (!isConsonant(first))
            return -1;
        for (const Conjunct& c : conjuncts[first - 0x0D15])
            if (c.second == second && c.third == third)
                return c.code;
        return -1;
    }
};

const Maps& maps()
{
    static const Maps m = [] {
        Maps m;
        for (int code = 0; code < 256; ++code)
            m.chars[code] = ansi::chr(code);
        for (char16_t c = 0x20; c <= 0x40; ++c) {
            m.shows[c] = QString(QChar(c));
            m.single[c] = std::int16_t(c);
        }
        std::array<bool, 256> onKeypad{};
        for (int key = 0; key < keycodes::keyCount; ++key)
            onKeypad[keycodes::addedCode(key)] = true;
        for (const Code& e : Table) {
            const QString text = QString::fromUtf16(e.shows);
            m.shows[e.code] = text;
            // Writing uses every one-character code (ASCII first, so '-' stays 0x2D rather than
            // 0xFE) but only the conjuncts the keypad has keys for; of two for one text, the last.
            if (text.size() == 1 && m.single[text[0].unicode()] < 0) {
                m.single[text[0].unicode()] = std::int16_t(e.code);
            } else if (onKeypad[e.code] && text.size() == 3 && isConsonant(text[0].unicode())) {
                auto& list = m.conjuncts[text[0].unicode() - 0x0D15];
                const Conjunct c{text[1].unicode(), text[2].unicode(), e.code};
                auto same = std::find_if(list.begin(), list.end(),
                                         [&](const Conjunct& o) { return o.second == c.second && o.third == c.third; });
                if (same != list.end())
                    *same = c;
                else
                    list.push_back(c);
            }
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

// The codes being written, as program text.
using Codes = QVarLengthArray<QChar, 64>;

void put(Codes& out, int code)
{
    out.append(maps().chars[code]);
}

// NFC for text of ASCII and Malayalam letters only, where it just joins the two-part vowel signs
// (no character there decomposes otherwise, and the viramas, the only marks, never reorder); other
// text goes through the full normalization.
QString composed(const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80 && (u < 0x0D00 || u > 0x0D7F) && u != ZWNJ && u != ZWJ)
            return text.normalized(QString::NormalizationForm_C);
    }
    QString out = text;
    for (qsizetype i = 0; i + 1 < out.size(); ++i) {
        const char16_t first = out[i].unicode(), second = out[i + 1].unicode();
        char16_t both = 0;
        if (first == uSignE && second == 0x0D3E)
            both = uSignO;
        else if (first == uSignEE && second == 0x0D3E)
            both = uSignOO;
        else if (first == uSignE && second == 0x0D57)
            both = uSignAU;
        if (both) {
            out[i] = QChar(both);
            out.remove(i + 1, 1);
        }
    }
    return out;
}

// NFC, then the chillus written consonant+virama+ZWJ as the atomic chillus; the older spellings of
// ന്റ with the chillu (ൻ്റ, and ന്‍്റ with the ZWJ chillu) as ന്റ.
QString prepare(const QString& text)
{
    QString u = composed(text);
    if (u.contains(QChar(ZWJ))) {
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
        u = out;
    }
    const QStringView oldNta = u"\u0D7B\u0D4D\u0D31";
    if (u.contains(oldNta))
        u.replace(oldNta.toString(), QStringLiteral("\u0D28\u0D4D\u0D31"));
    return u;
}

// Writes the consonant cluster that starts at u[i] and the vowel sign that follows it; returns
// the position after them. The cluster is a run of glyph groups, each an optional ra sign, a
// consonant or keypad conjunct, then the post-base ്യ/്വ and a visible virama.
qsizetype cluster(const QString& u, qsizetype i, Codes& out)
{
    const Maps& m = maps();
    const qsizetype n = u.size();
    Codes groups;
    qsizetype lastGroup = 0; // where the last glyph group starts in `groups`
    bool endsInVirama = false;
    for (bool more = true; more;) {
        more = false;
        lastGroup = groups.size();
        bool pre = false, post = false;
        const int conjunct = i + 2 < n ? m.conjunct(u[i].unicode(), u[i + 1].unicode(), u[i + 2].unicode()) : -1;
        if (conjunct >= 0) {
            put(groups, conjunct);
            i += 3;
        } else {
            const int code = m.single[u[i].unicode()];
            if (code < 0)
                noForm(u, i); // a consonant the font has no code for, such as ഩ
            put(groups, code);
            i += 1;
        }
        while (i < n && u[i] == uVirama) {
            const char16_t after = i + 1 < n ? u[i + 1].unicode() : 0;
            if (after == uYa || after == uVa) {
                put(groups, after == uYa ? SignYa : SignVa);
                post = true;
                i += 2;
                continue;
            }
            if (after == uRa && !pre && !post) {
                groups.insert(lastGroup, m.chars[SignRa]); // the ra sign stands before its consonant
                pre = true;
                i += 2;
                continue;
            }
            // No sign or conjunct for it: the virama stays visible, as after a ZWNJ.
            put(groups, Virama);
            i += after == ZWNJ ? 2 : 1;
            more = i < n && isConsonant(u[i].unicode());
            endsInVirama = !more;
            break;
        }
    }

    // A vowel sign after a visible virama belongs to no consonant; the caller deals with it.
    Codes before, after;
    const char16_t sign = !endsInVirama && i < n ? u[i].unicode() : 0;
    // clang-format off
    switch (sign) {
    case uSignE: put(before, SignE); break;
    case uSignEE: put(before, SignEE); break;
    case uSignAI: put(before, SignE); put(before, SignE); break;
    case uSignO: put(before, SignE); put(after, SignAA); break;
    case uSignOO: put(before, SignEE); put(after, SignAA); break;
    case uSignAU: put(before, SignE); put(after, AuMark); break;
    case 0x0D3E: case 0x0D3F: case 0x0D40: case 0x0D41: case 0x0D42: case 0x0D43: case 0x0D57:
        put(after, std::max<int>(0, m.single[sign]));
        break;
    }
    // clang-format on
    if (!before.isEmpty() || !after.isEmpty())
        ++i;

    // The vowel's pre-base part stands before the last glyph group, ahead of its ra sign.
    out.append(groups.constData(), lastGroup);
    out.append(before.constData(), before.size());
    out.append(groups.constData() + lastGroup, groups.size() - lastGroup);
    out.append(after.constData(), after.size());
    return i;
}

} // namespace

QString fromUnicode(const QString& unicodeMalayalam)
{
    const Maps& m = maps();
    const QString u = prepare(unicodeMalayalam);
    Codes out;
    for (qsizetype i = 0; i < u.size();) {
        const char16_t c = u[i].unicode();
        if (isConsonant(c)) {
            i = cluster(u, i, out);
            continue;
        }
        // clang-format off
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
            const int code = m.single[c];
            if (code < 0)
                noForm(u, i);
            put(out, code);
        }
        }
        // clang-format on
        ++i;
    }
    return QString(out.constData(), out.size());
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
        throw std::invalid_argument(QStringLiteral("no Unicode form for code 0x%1")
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
    return base.size() == 1 && maps().conjunct(base[0].unicode(), uVirama, next) >= 0;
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
    // Codes of the chillu ൻ, a virama and റ show the older spelling of ന്റ.
    return out.normalized(QString::NormalizationForm_C)
        .replace(QStringLiteral("\u0D7B\u0D4D\u0D31"), QStringLiteral("\u0D28\u0D4D\u0D31"));
}

} // namespace mltt
