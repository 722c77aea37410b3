// What the store builders share: reading the rows of their text input, and replacing OUTPUT.
#pragma once

#include <QString>
#include <QStringList>

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// Refuses an OUTPUT that is the input file itself, however it is spelt (the same path written
// otherwise, a symbolic or a hard link to it): replacing OUTPUT would lose the input. `what` names
// the store ("lexicon").
void refuseInputAsOutput(const QString& inputName, const QString& outputName, const QString& what);

// Has writeStore write the store into a temporary file in OUTPUT's folder, syncs it and renames it
// over OUTPUT; if anything fails, the temporary file is removed and OUTPUT is as it was. `what`
// names the store in the messages ("lexicon").
void writeAtomically(const QString& outputName, const QString& what,
                     const std::function<void(const char* path)>& writeStore);

// A row of one of the store's two-column tables: the table's place in `inserts` below, then its
// code and its text (already store text), either of them Null.
struct Row {
    int table;
    std::optional<std::int64_t> code;
    std::optional<std::string> text;
};

// Writes a new store at `path`: keyed with `key` first when there is one (so every page is
// encrypted), then in one transaction `schema`, every row through the insert statement of its
// table, and `after` (indexes, which are built faster once than kept up to date).
void writeStore(const char* path, const QString& outputName, const QString& what, const QByteArray& key,
                const std::vector<const char*>& schema, const std::vector<const char*>& inserts,
                const std::vector<Row>& rows, const std::vector<const char*>& after);

} // namespace storefile
