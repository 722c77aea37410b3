// vocara-mklexicon INPUT OUTPUT: builds the lexicon store from a text file of rows.
//
//   # a comment; blank lines are ignored
//   E<TAB>code<TAB>English headword, stored as given
//   M<TAB>code<TAB>a meaning in Unicode Malayalam
//   P<TAB>code<TAB>a pronunciation in Unicode Malayalam
//
// A field of exactly \N is Null. Malayalam text becomes the keypad's ML-TT codes; every word is
// stored through the program's own codec. Each line is checked and written as it is read, into a
// temporary file that replaces OUTPUT in one rename once the whole input has passed, so a failed
// run leaves OUTPUT as it was.
#include "core/codec.h"
#include "core/lexicon.h"
#include "core/mltt.h"
#include "core/storetext.h"
#include "storefile.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using storefile::Failure;
using storefile::Null;

enum Table { English, Meanings, Pronunciations };

using storefile::Row; // the text is the stored word as store text

std::optional<std::int64_t> parseCode(const QString& field)
{
    if (field == Null)
        return std::nullopt;
    std::int64_t value = 0;
    bool digits = !field.isEmpty();
    for (QChar c : field) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || value > INT32_MAX) {
            digits = false;
            break;
        }
        value = value * 10 + (c.unicode() - '0');
    }
    if (!digits || value < 1 || value > INT32_MAX)
        throw std::invalid_argument(
            QStringLiteral("entry code \"%1\" is not a whole number from 1 to 2147483647").arg(field).toStdString());
    return value;
}

std::optional<std::string> parseWord(Table table, const QString& field)
{
    if (field == Null)
        return std::nullopt;
    if (const qsizetype at = lexicon::controlCharacterAt(field); table == English && at >= 0)
        throw std::invalid_argument(QStringLiteral("headword holds the control character U+%1")
                                        .arg(QString::number(field[at].unicode(), 16).toUpper().rightJustified(4, u'0'))
                                        .toStdString());
    const QString stored = table == English ? codec::EncodeWord(field, QStringLiteral("E"))
                                            : codec::EncodeWord(mltt::fromUnicode(field), QStringLiteral("M"));
    // The codec writes one-byte codes only, so this always succeeds.
    return ado::toStoreText(stored).value();
}

Row parseRow(const QStringList& fields)
{
    Table table;
    if (fields[0] == QLatin1String("E"))
        table = English;
    else if (fields[0] == QLatin1String("M"))
        table = Meanings;
    else if (fields[0] == QLatin1String("P"))
        table = Pronunciations;
    else
        throw Failure{QStringLiteral("unknown row kind \"%1\" (expected E, M or P)").arg(fields[0])};
    try {
        return Row{table, parseCode(fields[1]), parseWord(table, fields[2])};
    } catch (const std::invalid_argument& e) {
        throw Failure{QString::fromUtf8(e.what())};
    }
}

void build(const QString& inputName, const QString& outputName)
{
    storefile::writeAtomically(outputName, QStringLiteral("lexicon"), [&](const char* path) {
        storefile::Store store(
            path, outputName, QStringLiteral("lexicon"), QByteArray(),
            {"CREATE TABLE engllish (CODE INTEGER, ENG2 TEXT)", "CREATE TABLE MALAYALAMs (CODE INTEGER, MAL2 TEXT)",
             "CREATE TABLE PRONUN (CODE INTEGER, PRONUN2 TEXT)"},
            {"INSERT INTO engllish (CODE, ENG2) VALUES (?, ?)", "INSERT INTO MALAYALAMs (CODE, MAL2) VALUES (?, ?)",
             "INSERT INTO PRONUN (CODE, PRONUN2) VALUES (?, ?)"});
        storefile::readRows(inputName, 3, [&](int, const QStringList& fields) { store.insert(parseRow(fields)); });
        // Each lookup reads every field of its rows: indexes that hold every field answer it
        // without reading the table, page after scattered page.
        store.finish({"CREATE INDEX engllish_ENG2_CODE ON engllish (ENG2, CODE)",
                      "CREATE INDEX engllish_CODE_ENG2 ON engllish (CODE, ENG2)",
                      "CREATE INDEX MALAYALAMs_CODE_MAL2 ON MALAYALAMs (CODE, MAL2)",
                      "CREATE INDEX MALAYALAMs_MAL2_CODE ON MALAYALAMs (MAL2, CODE)",
                      // Not covering: the pronunciations of a code come in the order they were stored.
                      "CREATE INDEX PRONUN_CODE ON PRONUN (CODE)"});
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vocara-mklexicon INPUT OUTPUT\n");
        return 2;
    }
    const QString inputName = QString::fromLocal8Bit(argv[1]);
    const QString outputName = QString::fromLocal8Bit(argv[2]);
    try {
        storefile::refuseInputAsOutput(inputName, outputName, QStringLiteral("lexicon"));
        build(inputName, outputName);
    } catch (const Failure& f) {
        storefile::print(f.message);
        return 1;
    }
    return 0;
}
