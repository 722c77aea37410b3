// Connection texts: the reader on any text, and values written with quoteValue (or plainly, where
// nothing in them needs quoting) read back exactly. The input is UTF-8; byte 0x01 separates values.
#include "fuzzcheck.h"

#include "ado/ado.h"

#include <cstddef>
#include <cstdint>

using fuzzcheck::units;

namespace {

const QStringList Keys = {QStringLiteral("Provider"), QStringLiteral("Data Source"), QStringLiteral("DBQ"),
                          QStringLiteral("DefaultDir"), QStringLiteral("PWD"), QStringLiteral("UID")};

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
                                                .arg(key, units(connection), units(read), units(values[i])));
        }
    }
    return 0;
}
