// The catalogue builder, end to end on a temporary folder: any bytes as its input file. Whatever it
// reads, it exits 0 or 1, leaves nothing half-written, and a catalogue it writes holds every row of
// the input, readable with its password.
#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>

int vocara_mkcatalogue_main(int argc, char** argv);

namespace {

// A raw key, which SQLCipher takes as it is instead of deriving one from a password: the builder
// and the reader treat it as any other password, and a run stays fast.
const QString Password = QStringLiteral("x'2DD29CA851E7B56E4697B0E1F08507293D761A05CE4D1B628663F411A8086D99'");

QString asGiven(const QString& text)
{
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto run = fuzzcheck::runBuilder(vocara_mkcatalogue_main, input, Password.toUtf8() + '\n');
    if (run.exitCode != 0)
        return 0;

    QStringList categories, items;
    for (const QStringList& fields : fuzzcheck::inputRows(input))
        (fields[0] == QLatin1String("C") ? categories : items) << fuzzcheck::expectedRow(fields[1], fields[2], asGiven);
    categories.sort();
    items.sort();
    const QStringList storedCategories = fuzzcheck::storedRows(run.output, Password, QStringLiteral("categorymaster"),
                                                               QStringLiteral("categorycode"),
                                                               QStringLiteral("category"), asGiven);
    FUZZ_REQUIRE(storedCategories == categories,
                 QStringLiteral("categorymaster: ") + fuzzcheck::firstDifference(categories, storedCategories));
    const QStringList storedItems = fuzzcheck::storedRows(run.output, Password, QStringLiteral("ITEMMASTER"),
                                                          QStringLiteral("categorycode"), QStringLiteral("Itemname"),
                                                          asGiven);
    FUZZ_REQUIRE(storedItems == items, QStringLiteral("ITEMMASTER: ") + fuzzcheck::firstDifference(items, storedItems));
    return 0;
}
