#include "core/ado.h"

#include "core/storetext.h"

#include <QFileInfo>

#include <algorithm>

#include <sqlite3.h>

namespace ado {
namespace {

struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

// Leaves a kept statement ready for its next run, however this one ends.
struct Rewind {
    sqlite3_stmt* s;
    ~Rewind()
    {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

// The program runs a handful of statements; a caller that builds many from changing text only
// starts the cache afresh.
constexpr size_t KeptStatements = 16;

QString lastError(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Pairs are split at ';' outside braces; a braced value ends at a lone '}' ("}}" is one '}').
QList<QPair<QString, QString>> pairs(const QString& text)
{
    QList<QPair<QString, QString>> out;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        const int eq = int(text.indexOf(QLatin1Char('='), i));
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed();
        int j = eq + 1;
        while (j < n && text[j] == QLatin1Char(' '))
            ++j;
        QString value;
        if (j < n && text[j] == QLatin1Char('{')) {
            ++j;
            while (j < n) {
                if (text[j] == QLatin1Char('}')) {
                    if (j + 1 < n && text[j + 1] == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text[j++];
            }
            const int semi = int(text.indexOf(QLatin1Char(';'), j));
            i = semi < 0 ? n : semi + 1;
        } else {
            const int semi = int(text.indexOf(QLatin1Char(';'), j));
            value = text.mid(j, (semi < 0 ? n : semi) - j).trimmed();
            i = semi < 0 ? n : semi + 1;
        }
        out.append({key, value});
    }
    return out;
}

QString describe(Error::Reason reason, const QString& file, const QString& detail, const QString& store)
{
    const QString more = detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail);
    switch (reason) {
    case Error::Missing: return QStringLiteral("%1 does not exist%2.").arg(file, more);
    case Error::Unreadable: return QStringLiteral("%1 cannot be read%2.").arg(file, more);
    case Error::NotAStore: return QStringLiteral("%1 is not a %2%3.").arg(file, store, more);
    case Error::WrongPassword:
        return QStringLiteral("The password is wrong, or %1 is not a %2%3.").arg(file, store, more);
    case Error::Damaged: return QStringLiteral("%1 is damaged%2.").arg(file, more);
    case Error::InUse:
        return QStringLiteral("%1 is in use by another program, or one stopped while changing it%2.").arg(file, more);
    case Error::Other: break;
    }
    return QStringLiteral("%1: %2").arg(file, detail);
}

// What SQLite's answer to opening `file` means for the user.
Error openFailure(int code, const QString& file, bool keyed, const QString& message)
{
    switch (code & 0xFF) {
    case SQLITE_NOTADB: return Error(keyed ? Error::WrongPassword : Error::NotAStore, file);
    case SQLITE_CORRUPT: return Error(Error::Damaged, file);
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Error(Error::InUse, file);
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM: return Error(Error::Unreadable, file, message);
    default: return Error(Error::Other, file, message);
    }
}

// A journal that SQLite would roll back or replay: there, and its first byte not zero.
bool pendingJournal(const QString& journal)
{
    QFile f(journal);
    char first = 0;
    return f.open(QIODevice::ReadOnly) && f.getChar(&first) && first != 0;
}

} // namespace

Error::Error(Reason reason, const QString& file, const QString& detail)
    : std::runtime_error(describe(reason, file, detail, QStringLiteral("database")).toStdString()), reason(reason),
      file(file), detail(detail)
{ }

QString Error::why(const QString& store) const
{
    return reason == Other ? QString::fromStdString(what()) : describe(reason, file, detail, store);
}

QString connectionValue(const QString& connectionText, const QString& key)
{
    for (const auto& [k, v] : pairs(connectionText))
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

QString quoteValue(const QString& value)
{
    QString v = value;
    v.replace(QLatin1String("}"), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

// ---- Connection ------------------------------------------------------------------------------
Connection::~Connection()
{
    forget();
    sqlite3_close(db);
}

void Connection::forget()
{
    for (const Kept& k : kept)
        sqlite3_finalize(k.statement);
    kept.clear();
}

sqlite3_stmt* Connection::prepared(const QString& source)
{
    for (const Kept& k : kept)
        if (k.source == source)
            return k.statement;
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = source.toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        throw Error(QStringLiteral("The statement was rejected: %1").arg(lastError(db)).toStdString());
    }
    if (kept.size() >= KeptStatements)
        forget();
    kept.push_back({source, s});
    return s;
}

void Connection::Open(const QString& connectionText, const QString&, const QString&, int)
{
    if (db)
        throw Error("The connection is already open.");
    QString file = connectionValue(connectionText, QStringLiteral("Data Source"));
    if (file.isEmpty())
        file = connectionValue(connectionText, QStringLiteral("DBQ"));
    if (file.isEmpty())
        throw Error("The connection names no database file.");
    const QFileInfo info(file);
    if (!info.exists())
        throw Error(Error::Missing, file);
    if (!info.isFile())
        throw Error(Error::Unreadable, file, QStringLiteral("it is not a file"));
    if (!info.isReadable())
        throw Error(Error::Unreadable, file, QStringLiteral("you have no permission to read it"));
    // The store is opened immutable: SQLite then takes no lock and writes nothing beside the file, in
    // any journal mode (no -wal or -shm), so a store in a read-only folder opens too. That holds
    // because the program only reads its stores and nothing changes one while it runs: the builders
    // put a new store in place by renaming, which leaves a file already open as it was. Immutable
    // reads past a journal, though: one left beside the file means its pages may not belong together.
    for (const QString& journal : {file + QStringLiteral("-journal"), file + QStringLiteral("-wal")})
        if (pendingJournal(journal))
            throw Error(Error::InUse, file, QStringLiteral("%1 lies beside it").arg(QFileInfo(journal).fileName()));
    // A URI, so every character of the path is percent-encoded ('?', '#' and '%' among them).
    const QByteArray uri = "file://" + QFile::encodeName(info.absoluteFilePath()).toPercentEncoding("/")
                         + "?immutable=1";

    const QString password = connectionValue(connectionText, QStringLiteral("PWD"));
    sqlite3* handle = nullptr;
    // Read-only, and never created: the program must not change or make a store. A connection is
    // used by one thread only, so SQLite need not lock it on every call.
    const int rc = sqlite3_open_v2(uri.constData(), &handle,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](int code) {
        const QString message = handle ? lastError(handle) : QString();
        sqlite3_close(handle);
        throw openFailure(code, file, !password.isEmpty(), message);
    };
    if (rc != SQLITE_OK)
        fail(rc);
    if (!password.isEmpty()) {
        const QByteArray key = password.toUtf8();
        if (const int keyed = sqlite3_key(handle, key.constData(), int(key.size())); keyed != SQLITE_OK)
            fail(keyed);
    }
    // Reading the schema proves the file is a store we can read (and that a key is right).
    if (const int read = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        read != SQLITE_OK)
        fail(read);
    // Stored words are compared exactly; a case-sensitive LIKE also lets a prefix search use its index.
    sqlite3_exec(handle, "PRAGMA case_sensitive_like = 1; PRAGMA query_only = 1;", nullptr, nullptr, nullptr);
    db = handle;
    path = file;
}

bool Connection::hasTable(const QString& name) const
{
    if (!db)
        return false;
    Statement st;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE", -1,
                           &st.s, nullptr)
        != SQLITE_OK)
        return false;
    const QByteArray n = name.toUtf8();
    sqlite3_bind_text(st.s, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    return sqlite3_step(st.s) == SQLITE_ROW;
}

// ---- Recordset -------------------------------------------------------------------------------
void Recordset::Open(const QString& source, const QVariantList& parameters, int, int, int)
{
    if (open)
        throw Error("The recordset is already open.");
    if (!connection || !connection->isOpen())
        throw Error("The recordset has no open connection.");
    sqlite3* db = connection->handle();
    const Rewind st{connection->prepared(source)};
    if (sqlite3_bind_parameter_count(st.s) != parameters.size())
        throw Error("The statement's parameters do not match the values given.");
    for (int i = 0; i < parameters.size(); ++i) {
        const QVariant& v = parameters[i];
        int rc = SQLITE_OK;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(st.s, i + 1);
        } else if (v.typeId() == QMetaType::QString) {
            const auto text = toStoreText(v.toString());
            if (!text)
                throw Error("A searched value holds a character that the store cannot hold.");
            rc = sqlite3_bind_text(st.s, i + 1, text->data(), int(text->size()), SQLITE_TRANSIENT);
        } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
            rc = sqlite3_bind_double(st.s, i + 1, v.toDouble());
        } else {
            bool ok = false;
            const qlonglong n = v.toLongLong(&ok);
            if (!ok)
                throw Error("A searched value is neither a number nor a text.");
            rc = sqlite3_bind_int64(st.s, i + 1, n);
        }
        if (rc != SQLITE_OK)
            throw Error(QStringLiteral("A value could not be passed: %1").arg(lastError(db)).toStdString());
    }

    QStringList columnNames;
    const int columns = sqlite3_column_count(st.s);
    for (int c = 0; c < columns; ++c)
        columnNames << QString::fromUtf8(sqlite3_column_name(st.s, c));

    // One flat run of cells, row after row; texts stay as the store's bytes in one buffer until a
    // field is read, so a long result costs little more than stepping through it.
    std::vector<Cell> result;
    std::string bytes;
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            Cell cell;
            switch (sqlite3_column_type(st.s, c)) {
            case SQLITE_INTEGER:
                cell.kind = Cell::Integer;
                cell.number = sqlite3_column_int64(st.s, c);
                break;
            case SQLITE_FLOAT:
                cell.kind = Cell::Real;
                cell.real = sqlite3_column_double(st.s, c);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: { // a word written as a blob is read as the store text it holds
                const char* data = reinterpret_cast<const char*>(sqlite3_column_text(st.s, c));
                cell.kind = Cell::Text;
                cell.offset = bytes.size();
                cell.size = size_t(sqlite3_column_bytes(st.s, c));
                bytes.append(data ? data : "", cell.size);
                break;
            }
            default: break; // Null
            }
            result.push_back(cell);
        }
    }
    if (rc != SQLITE_DONE)
        throw Error(QStringLiteral("Reading the result failed: %1").arg(lastError(db)).toStdString());

    names = columnNames;
    for (Known& k : known)
        k = Known{};
    cells = std::move(result);
    buffer = std::move(bytes);
    rowCount = columns > 0 ? int(cells.size()) / columns : 0;
    current = 0;
    open = true;
}

void Recordset::Close()
{
    requireOpen("Close");
    open = false;
    cells.clear();
    buffer.clear();
    rowCount = 0;
    names.clear();
    current = 0;
}

void Recordset::requireOpen(const char* what) const
{
    if (!open)
        throw Error(std::string(what) + ": the recordset is closed.");
}

int Recordset::RecordCount() const
{
    requireOpen("RecordCount");
    return rowCount;
}

bool Recordset::Eof() const
{
    requireOpen("EOF");
    return current >= rowCount;
}

void Recordset::MoveNext()
{
    requireOpen("MoveNext");
    if (current >= rowCount)
        throw Error("MoveNext: there is no further row.");
    ++current;
}

void Recordset::MoveFirst()
{
    requireOpen("MoveFirst");
    current = 0;
}

QString Field::text() const
{
    // Entry codes are read as text row after row, by the ten thousand in a long list: format them
    // here, without the locale machinery behind QString::number.
    if (Value.typeId() == QMetaType::LongLong) {
        const qlonglong n = Value.toLongLong();
        unsigned long long rest = n < 0 ? 0 - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
        char16_t digits[21];
        int first = 21;
        do {
            digits[--first] = char16_t(u'0' + rest % 10);
            rest /= 10;
        } while (rest);
        if (n < 0)
            digits[--first] = u'-';
        return QString(reinterpret_cast<const QChar*>(digits + first), 21 - first);
    }
    return Value.toString();
}

QVariant Recordset::valueOf(const Cell& cell) const
{
    switch (cell.kind) {
    case Cell::Integer: return qlonglong(cell.number);
    case Cell::Real: return cell.real;
    case Cell::Text: return fromStoreText(buffer.data() + cell.offset, int(cell.size));
    case Cell::Null: break;
    }
    return {};
}

int Recordset::column(const QString& name) const
{
    // Callers name the same few fields row after row: each spelling is matched once per result,
    // then found again by a plain comparison of its characters.
    for (const Known& k : known)
        if (k.column >= 0 && k.name.size() == name.size() && std::equal(k.name.cbegin(), k.name.cend(), name.cbegin()))
            return k.column;
    for (int c = 0; c < names.size(); ++c) {
        if (names[c].compare(name, Qt::CaseInsensitive) == 0) {
            // A copy of its own: the caller's text may lie in a buffer that it reuses.
            known[nextKnown] = {QString(name.constData(), name.size()), c};
            nextKnown = (nextKnown + 1) % 4;
            return c;
        }
    }
    throw Error(QStringLiteral("The result has no field named %1.").arg(name).toStdString());
}

Field Recordset::Fields(const QString& name) const
{
    requireOpen("Fields");
    const int c = column(name);
    if (current >= rowCount)
        throw Error("Fields: there is no current row.");
    return Field{valueOf(cells[size_t(current) * names.size() + c])};
}

QVariant Recordset::value(int row, const QString& field) const
{
    requireOpen("value");
    if (row < 0 || row >= rowCount)
        throw Error("value: there is no such row.");
    return valueOf(cells[size_t(row) * names.size() + column(field)]);
}

} // namespace ado
