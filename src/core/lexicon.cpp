/*
 * Opens the lexicon store and runs one-parameter queries on a recordset the caller owns and
 * reuses. openLexicon must come first, since it binds the recset to the connection that runQuery
 * relies on.
 */
#include "core/lexicon.h"

namespace lexicon {

QString lexiconConnectionText(const QString& folder)
{
    return QStringLiteral("Provider=Vocara.SQLite; Data Source=")
         + ado::quoteValue(folder + QLatin1Char('/') + LexiconFileName);
}

void openLexicon(ado::Connection& connection, ado::Recordset& recordset, const QString& folder)
{
    connection.Open(lexiconConnectionText(folder), QString(), QString(), ado::adOptionUnspecified);
    recordset.setActiveConnection(&connection);
    // Checked at opening, so a store of some other kind fails here with its file and the absent
    // table named, not at a later query.
    for (const char* table : {"engllish", "MALAYALAMs", "PRONUN"})
        if (!connection.hasTable(QString::fromLatin1(table)))
            throw ado::Error(ado::Error::NotAStore, connection.file(),
                             QStringLiteral("it has no table %1").arg(QString::fromLatin1(table)));
}

qsizetype controlCharacterAt(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].unicode() < 0x20 || text[i].unicode() == 0x7F)
            return i;
    return -1;
}

void closeIfOpen(ado::Recordset& recordset)
{
    if (recordset.State() == ado::adStateOpen)
        recordset.Close();
}

void runQuery(ado::Recordset& recordset, const QString& statement, const QVariant& value)
{
    closeIfOpen(recordset);
    // The list holds one value, for the single ? of the statement.
    recordset.Open(statement, {value}, ado::adOpenStatic, ado::adLockOptimistic, ado::adCmdText);
}

} // namespace lexicon
