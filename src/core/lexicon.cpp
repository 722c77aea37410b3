#include "core/lexicon.h"

namespace lexicon {

QString lexiconConnectionText(const QString& folder)
{
    return QStringLiteral("Provider=Vocara.SQLite; Data Source=") + folder + QLatin1Char('/') + LexiconFileName;
}

void openLexicon(ado::Connection& connection, ado::Recordset& recordset, const QString& folder)
{
    connection.Open(lexiconConnectionText(folder), QString(), QString(), ado::adOptionUnspecified);
    recordset.setActiveConnection(&connection);
    for (const char* table : {"engllish", "MALAYALAMs", "PRONUN"})
        if (!connection.hasTable(QString::fromLatin1(table)))
            throw ado::Error(QStringLiteral("%1: this is not a lexicon (it has no table %2).")
                                 .arg(connection.file(), QString::fromLatin1(table))
                                 .toStdString());
}

void closeIfOpen(ado::Recordset& recordset)
{
    if (recordset.State() == ado::adStateOpen)
        recordset.Close();
}

void runQuery(ado::Recordset& recordset, const QString& statement, const QVariant& value)
{
    closeIfOpen(recordset);
    recordset.Open(statement, {value}, ado::adOpenStatic, ado::adLockOptimistic, ado::adCmdText);
}

} // namespace lexicon
