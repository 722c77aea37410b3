// What the store builders share: reading the rows of their text input, and replacing OUTPUT.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace storefile {

// A bad input line, or a failure to read or write; the message is shown as it is.
struct Failure {
    QString message;
};

// A field of exactly this is Null.
inline const QString Null = QStringLiteral("\\N");

// The message on standard error, one line.
void print(const QString& message);

// The text of errno.
QString systemError();

// Reads the file inputName and calls onRow with the number and the TAB-separated fields of each
// line that is not blank and not a comment (#), once it is known to be UTF-8 with fieldCount
// fields. Lines may end in CRLF, and the first may start with a BOM. A Failure thrown by onRow is
// about that line: it is thrown again as "INPUT:LINE: message".
void readRows(const QString& inputName, qsizetype fieldCount,
              const std::function<void(int number, const QStringList& fields)>& onRow);

// Has writeStore write the store into a temporary file in OUTPUT's folder, syncs it and renames it
// over OUTPUT; if anything fails, the temporary file is removed and OUTPUT is as it was. `what`
// names the store in the messages ("lexicon").
void writeAtomically(const QString& outputName, const QString& what,
                     const std::function<void(const char* path)>& writeStore);

} // namespace storefile
