// The lexicon builder, end to end on a temporary folder: any bytes as its input file. Whatever it
// reads, it exits 0 or 1, leaves nothing half-written, and a lexicon it writes holds every row of
// the input, each found by the program's own searches.
#include "fuzzcheck.h"

#include "core/ado.h"
#include "core/ansi.h"
#include "core/codec.h"
#include "core/lexicon.h"
#include "core/mltt.h"

#include <cstddef>
#include <cstdint>

int vocara_mklexicon_main(int argc, char** argv);

using codec::DecodeWord;
using codec::EncodeWord;
using fuzzcheck::hex;

namespace {

const QString E = QStringLiteral("E"), M = QStringLiteral("M");

QString asGiven(const QString& text)
{
    return text;
}
QString englishStored(const QString& stored)
{
    // '%' and '_' are the LIKE pattern characters of the English prefix search.
    FUZZ_REQUIRE(!stored.contains(QLatin1Char('%')) && !stored.contains(QLatin1Char('_')),
                 QStringLiteral("a stored headword holds a LIKE wildcard: %1").arg(hex(stored)));
    return DecodeWord(stored, E);
}
QString malayalamStored(const QString& stored)
{
    return DecodeWord(stored, M);
}
QString malayalamGiven(const QString& text)
{
    return mltt::fromUnicode(text);
}

// The program's English prefix search for a headword lists it, and only words that begin with it.
void prefixSearchFinds(ado::Connection& connection, const QString& headword, const QString& code)
{
    ado::Recordset rows;
    rows.setActiveConnection(&connection);
    rows.Open(lexicon::sql::EnglishPrefix, {EncodeWord(headword, E) + QLatin1Char('%')});
    bool found = false;
    for (; !rows.Eof(); rows.MoveNext()) {
        // Compared as codes: U+00AD and the code page's stand-in for it are one code.
        const QString word = DecodeWord(rows.Fields(QStringLiteral("Eng2")).text(), E);
        FUZZ_REQUIRE(ansi::toBytes(word).value().startsWith(ansi::toBytes(headword).value()),
                     QStringLiteral("searching %1 lists %2").arg(hex(headword), hex(word)));
        found = found || rows.Fields(QStringLiteral("Code")).text() == QString::number(code.toLongLong());
    }
    FUZZ_REQUIRE(found || code == QLatin1String("\\N"),
                 QStringLiteral("searching %1 does not list its own entry %2").arg(hex(headword), code));
}

void checkStore(const QByteArray& input, const QString& store)
{
    QStringList english, meanings, pronunciations;
    for (const QStringList& fields : fuzzcheck::inputRows(input)) {
        if (fields[0] == E)
            english << fuzzcheck::expectedRow(fields[1], fields[2], asGiven);
        else
            (fields[0] == M ? meanings : pronunciations)
                << fuzzcheck::expectedRow(fields[1], fields[2], malayalamGiven);
    }
    for (QStringList* rows : {&english, &meanings, &pronunciations})
        rows->sort();

    const struct {
        const char* table;
        const char* field;
        QString (*shown)(const QString&);
        const QStringList& expected;
    } tables[] = {{"engllish", "ENG2", englishStored, english},
                  {"MALAYALAMs", "MAL2", malayalamStored, meanings},
                  {"PRONUN", "PRONUN2", malayalamStored, pronunciations}};
    for (const auto& t : tables) {
        const QStringList found = fuzzcheck::storedRows(store, {}, QLatin1String(t.table), QStringLiteral("CODE"),
                                                        QLatin1String(t.field), t.shown);
        FUZZ_REQUIRE(found == t.expected, QStringLiteral("%1: %2").arg(QLatin1String(t.table),
                                                                       fuzzcheck::firstDifference(t.expected, found)));
    }

    ado::Connection connection;
    connection.Open(QStringLiteral("Data Source=") + ado::quoteValue(store));
    for (const QStringList& fields : fuzzcheck::inputRows(input))
        if (fields[0] == E && fields[2] != QLatin1String("\\N"))
            prefixSearchFinds(connection, fields[2], fields[1]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto run = fuzzcheck::runBuilder(vocara_mklexicon_main, input);
    if (run.exitCode == 0)
        checkStore(input, run.output);
    return 0;
}
