#include "core/ado.h"

#include "core/storetext.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace ado {
namespace {

struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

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

} // namespace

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
    sqlite3_close(db);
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
        throw Error(QStringLiteral("%1: the file does not exist.").arg(file).toStdString());
    if (!info.isFile() || !info.isReadable())
        throw Error(QStringLiteral("%1: the file cannot be read.").arg(file).toStdString());

    sqlite3* handle = nullptr;
    // Read-only, and never created: the program must not change or make a store.
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    auto fail = [&](const QString& why) {
        sqlite3_close(handle);
        throw Error(QStringLiteral("%1: %2").arg(file, why).toStdString());
    };
    if (rc != SQLITE_OK)
        fail(handle ? lastError(handle) : QStringLiteral("the file cannot be opened."));

    const QString password = connectionValue(connectionText, QStringLiteral("PWD"));
    if (!password.isEmpty()) {
        const QByteArray key = password.toUtf8();
        if (sqlite3_key(handle, key.constData(), int(key.size())) != SQLITE_OK)
            fail(QStringLiteral("the store refused the key."));
    }
    // Reading the schema proves the file is a store we can read (and that a key is right).
    if (sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (!password.isEmpty())
            fail(QStringLiteral("the password is wrong, or the file is not a database."));
        fail(QStringLiteral("the file is not a database, or it is encrypted."));
    }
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
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                           -1, &st.s, nullptr) != SQLITE_OK)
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
    Statement st;
    const QByteArray sql = source.toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st.s, nullptr) != SQLITE_OK)
        throw Error(QStringLiteral("The statement was rejected: %1").arg(lastError(db)).toStdString());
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
            case SQLITE_BLOB: {
                const bool text = sqlite3_column_type(st.s, c) == SQLITE_TEXT;
                const char* data = text ? reinterpret_cast<const char*>(sqlite3_column_text(st.s, c))
                                        : static_cast<const char*>(sqlite3_column_blob(st.s, c));
                cell.kind = text ? Cell::Text : Cell::Blob;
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
    // Entry codes are read as text row after row: format them without QVariant's conversion.
    if (Value.typeId() == QMetaType::LongLong)
        return QString::number(Value.toLongLong());
    return Value.toString();
}

QVariant Recordset::valueOf(const Cell& cell) const
{
    switch (cell.kind) {
    case Cell::Integer: return qlonglong(cell.number);
    case Cell::Real: return cell.real;
    case Cell::Text: return fromStoreText(buffer.data() + cell.offset, int(cell.size));
    case Cell::Blob: return QByteArray(buffer.data() + cell.offset, qsizetype(cell.size));
    case Cell::Null: break;
    }
    return {};
}

int Recordset::column(const QString& name) const
{
    // Callers name the same few fields row after row, with the same literal each time. Only a
    // literal's text (data not owned by any string) stays at one address, so only those are kept.
    const bool literal = !name.data_ptr().isMutable();
    if (literal)
        for (const Known& k : known)
            if (k.data == name.constData() && k.size == name.size() && k.data)
                return k.column;
    for (int c = 0; c < names.size(); ++c) {
        if (names[c].compare(name, Qt::CaseInsensitive) == 0) {
            if (literal) {
                known[nextKnown] = {name.constData(), name.size(), c};
                nextKnown = (nextKnown + 1) % 4;
            }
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
