#pragma once
// The lexicon store: where it lives, how it is opened, and the statements that read it.
#include "core/ado.h"

#include <QString>
#include <QVariant>

namespace lexicon {

// Every searched value enters these statements as a bound parameter.
namespace sql {
inline const QString EnglishPrefix = QStringLiteral("SELECT * FROM engllish WHERE ENG2 LIKE ? ORDER BY ENG2");
inline const QString Meanings = QStringLiteral("SELECT * FROM MALAYALAMs WHERE CODE = ? ORDER BY MAL2");
inline const QString Pronunciation = QStringLiteral("SELECT * FROM PRONUN WHERE CODE = ?");
inline const QString MalayalamSearch = QStringLiteral("SELECT * FROM MALAYALAMs WHERE mal2 = ? ORDER BY mal2");
inline const QString ReverseLookup = QStringLiteral(
    "SELECT MALAYALAMs.*, engllish.ENG2 FROM MALAYALAMs INNER JOIN engllish ON MALAYALAMs.CODE = engllish.CODE "
    "WHERE MALAYALAMs.MAL2 = ? ORDER BY engllish.ENG2");
} // namespace sql

inline const QString LexiconFileName = QStringLiteral("ver3.dll");

// English headwords hold no control characters (codes 0-31 and 127): a user cannot mean one, and
// the codec would store some of them as LIKE's wildcard '_' or as a letter's mark. So a text with
// one is never searched, and never stored. The position of the first one in `text`, or -1.
qsizetype controlCharacterAt(const QString& text);

// "Provider=...; Data Source=" followed by the lexicon's path in `folder` (the program's), quoted,
// since a folder's name may hold any character, ';' among them.
QString lexiconConnectionText(const QString& folder);

// Opens the connection on the lexicon in `folder` and binds the recordset to it. Throws ado::Error
// (say why("lexicon")) when the file is missing, unreadable, damaged, in use, not a store, or lacks
// one of the lexicon's tables.
void openLexicon(ado::Connection& connection, ado::Recordset& recordset, const QString& folder);

// The first step of every query: a recordset left open by the previous query is closed.
void closeIfOpen(ado::Recordset& recordset);

// The whole query: closes the previous result and opens the recordset on `statement`.
void runQuery(ado::Recordset& recordset, const QString& statement, const QVariant& value);

} // namespace lexicon
