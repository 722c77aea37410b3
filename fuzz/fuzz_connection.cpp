// Connection texts: the reader on any text; values written with quoteValue (or plainly, where
// nothing in them needs quoting) read back exactly; the lexicon's connection text names the lexicon
// in any folder. The input is UTF-8; byte 0x01 separates values, the first also taken as a folder.
#include "fuzzcheck.h"

#include "core/ado.h"
#include "core/lexicon.h"

#include <cstddef>
#include <cstdint>

using fuzzcheck::quoted;

namespace {

const QStringList Keys = {QStringLiteral("Provider"),   QStringLiteral("Data Source"), QStringLiteral("DBQ"),
                          QStringLiteral("DefaultDir"), QStringLiteral("PWD"),         QStringLiteral("UID")};

// A value that would end at a ';', open a quoted value or lose blanks at its ends.
bool needsQuotes(const QString& value)
{
    return value.contains(QLatin1Char(';')) || value.startsWith(QLatin1Char('{')) || value != value.trimmed();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);

    // Any text reads without harm, whatever key is asked for.
    for (const QString& key : Keys)
        ado::connectionValue(text, key);
    ado::connectionValue(text, text.left(4));

    // One value for each key, in the order given, every other one quoted even when it need not be.
    const QList<QByteArray> pieces = bytes.split('\x01');
    QStringList values;
    QString connection;
    for (qsizetype i = 0; i < pieces.size() && i < Keys.size(); ++i) {
        const QString value = QString::fromUtf8(pieces[i]);
        values << value;
        if (i > 0)
            connection += i % 3 == 1 ? QStringLiteral("; ") : QStringLiteral(";");
        connection += Keys[i] + QLatin1Char('=') + (i % 2 || needsQuotes(value) ? ado::quoteValue(value) : value);
    }
    for (qsizetype i = 0; i < values.size(); ++i) {
        for (const QString& key : {Keys[i], Keys[i].toUpper(), Keys[i].toLower()}) {
            const QString read = ado::connectionValue(connection, key);
            FUZZ_REQUIRE(read == values[i], QStringLiteral("%1 in %2 read as %3, not %4")
                                                .arg(key, quoted(connection), quoted(read), quoted(values[i])));
        }
    }

    const QString folder = values.first();
    const QString lexicon = ado::connectionValue(lexicon::lexiconConnectionText(folder), QStringLiteral("Data Source"));
    FUZZ_REQUIRE(lexicon == folder + QLatin1Char('/') + lexicon::LexiconFileName,
                 QStringLiteral("the lexicon in the folder %1 is read as %2").arg(quoted(folder), quoted(lexicon)));
    return 0;
}
