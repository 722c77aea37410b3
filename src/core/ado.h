#pragma once
// Data access over SQLite: a Connection to a store file and a Recordset that reads a statement's
// whole result when it opens (a static cursor), so its count is exact and its rows stay fixed
// while they are read. Nothing here writes.
//
// Connection texts are lists of Key=Value pairs separated by ';' (a value may be wrapped in
// braces, with '}' doubled inside). The store file is "Data Source" or "DBQ"; "PWD" is the key of
// an encrypted store.
#include <QString>
#include <QVariant>

#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace ado {

// Every failure of this layer, with a message fit to show.
class Error : public std::runtime_error {
public:
    // Why a store could not be opened; Other for every other failure.
    enum Reason { Other, Missing, Unreadable, NotAStore, WrongPassword, Damaged, InUse };
    using std::runtime_error::runtime_error;
    // The store `file` could not be opened; `detail`, when given, says more in a user's words.
    Error(Reason reason, const QString& file, const QString& detail = {});
    // In a user's words, naming the file, what is wrong with a store that was to be a `store`
    // ("lexicon"); for any other failure, the message itself.
    QString why(const QString& store) const;

    Reason reason = Other;
    QString file;
    QString detail;
};

enum CursorType { adOpenStatic = 3 };
enum LockType { adLockOptimistic = 3 };
enum CommandType { adCmdText = 1 };
enum ObjectState { adStateClosed = 0, adStateOpen = 1 };
enum ConnectOption { adOptionUnspecified = -1 };

// Splits a connection text into its pairs; keys are matched regardless of letter case.
QString connectionValue(const QString& connectionText, const QString& key);
// Wraps a value so that any character in it stays part of the value.
QString quoteValue(const QString& value);

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the store read-only; a missing file is an error, never a new empty store.
    void Open(const QString& connectionText, const QString& userName = {}, const QString& password = {},
              int options = adOptionUnspecified);
    bool isOpen() const { return db != nullptr; }
    // Whether the store holds a table of that name (letter case aside).
    bool hasTable(const QString& name) const;
    sqlite3* handle() const { return db; }
    QString file() const { return path; }

private:
    sqlite3* db = nullptr;
    QString path;
};

class Field {
public:
    // A number, a text or Null (an invalid QVariant).
    QVariant Value;
    bool isNull() const { return !Value.isValid(); }
    // The value as text: a Null reads as the empty text.
    QString text() const;
};

class Recordset {
public:
    // Later opens that name no connection use this one.
    void setActiveConnection(Connection* c) { connection = c; }
    Connection* ActiveConnection() const { return connection; }

    // Runs `source` with `parameters` bound in order to its '?' places. On return the whole
    // result is held and the recordset stands on its first row.
    void Open(const QString& source, const QVariantList& parameters = {}, int cursorType = adOpenStatic,
              int lockType = adLockOptimistic, int options = adCmdText);
    void Close();
    int State() const { return open ? adStateOpen : adStateClosed; }
    int RecordCount() const;
    bool Eof() const;
    void MoveNext();
    // The field of the current row, by name regardless of letter case.
    Field Fields(const QString& name) const;

    // Field names, for a list that shows a recordset's rows.
    const QStringList& fieldNames() const { return names; }
    int position() const { return current; }
    void MoveFirst();
    // The value of `field` (any letter case) in row `row`, from 0, without moving the position.
    QVariant value(int row, const QString& field) const;

private:
    void requireOpen(const char* what) const;
    Connection* connection = nullptr;
    bool open = false;
    QStringList names;
    int column(const QString& name) const;
    // The last few names looked up, as they were spelt, and their columns.
    struct Known {
        QString name;
        int column = -1;
    };
    mutable Known known[4];
    mutable int nextKnown = 0;
    struct Cell {
        enum Kind : unsigned char { Null, Integer, Real, Text } kind = Null;
        qint64 number = 0;
        double real = 0;
        size_t offset = 0, size = 0; // of a text's bytes in `buffer`
    };
    QVariant valueOf(const Cell& cell) const;
    std::vector<Cell> cells; // row after row
    std::string buffer;
    int rowCount = 0;
    int current = 0;
};

} // namespace ado
