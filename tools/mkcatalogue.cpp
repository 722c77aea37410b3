// vocara-mkcatalogue INPUT OUTPUT: builds the encrypted product catalogue from a text file of rows,
// keyed with the password read from standard input (one line).
//
//   # a comment; blank lines are ignored
//   C<TAB>categorycode<TAB>category name
//   I<TAB>categorycode<TAB>item name
//
// A field of exactly \N is Null. Codes are whole numbers; names are stored as given. The whole
// input is checked before anything is written, and OUTPUT is replaced in one rename, so a failed
// run leaves OUTPUT as it was.
#include "ado/storetext.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QString>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

enum Table { Categories, Items };

struct Row {
    Table table;
    std::optional<std::int64_t> code;
    std::optional<std::string> name; // store text
};

// A bad input line, or a failure to write; the message is shown as it is.
struct Failure {
    QString message;
};

const QString Null = QStringLiteral("\\N");

void print(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}

std::optional<std::int64_t> parseCode(const QString& field)
{
    if (field == Null)
        return std::nullopt;
    bool ok = false;
    const qlonglong value = field.toLongLong(&ok);
    // toLongLong takes blanks and a '+'; a code is written plainly.
    if (!ok || field != QString::number(value))
        throw Failure{QStringLiteral("category code \"%1\" is not a whole number").arg(field)};
    return value;
}

std::optional<std::string> parseName(const QString& field)
{
    if (field == Null)
        return std::nullopt;
    auto text = ado::toStoreText(field);
    if (!text)
        throw Failure{QStringLiteral("\"%1\" holds a character that the catalogue cannot hold").arg(field)};
    return text;
}

bool isBlank(const QString& line)
{
    for (QChar c : line)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    return true;
}

std::vector<Row> readRows(const QString& inputName, const QByteArray& data)
{
    std::vector<Row> rows;
    QSet<std::int64_t> categoryCodes;
    qsizetype start = 0;
    for (int number = 1; start < data.size(); ++number) {
        qsizetype end = data.indexOf('\n', start);
        if (end < 0)
            end = data.size();
        QByteArrayView bytes(data.constData() + start, end - start);
        start = end + 1;
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        if (number == 1 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes = bytes.sliced(3);

        const auto bad = [&](const QString& what) {
            return Failure{QStringLiteral("%1:%2: %3").arg(inputName).arg(number).arg(what)};
        };
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString line = decoder.decode(bytes);
        if (decoder.hasError())
            throw bad(QStringLiteral("not valid UTF-8"));
        if (line.startsWith(QLatin1Char('#')) || isBlank(line))
            continue;

        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 3)
            throw bad(QStringLiteral("expected 3 fields separated by tabs, found %1").arg(fields.size()));
        Table table;
        if (fields[0] == QLatin1String("C"))
            table = Categories;
        else if (fields[0] == QLatin1String("I"))
            table = Items;
        else
            throw bad(QStringLiteral("unknown row kind \"%1\" (expected C or I)").arg(fields[0]));
        try {
            Row row{table, parseCode(fields[1]), parseName(fields[2])};
            // The category box finds a category by its code: two of one code could not both be chosen.
            if (table == Categories && row.code) {
                if (categoryCodes.contains(*row.code))
                    throw Failure{QStringLiteral("category code %1 is given twice").arg(*row.code)};
                categoryCodes.insert(*row.code);
            }
            rows.push_back(std::move(row));
        } catch (const Failure& f) {
            throw bad(f.message);
        }
    }
    return rows;
}

struct Database {
    sqlite3* db = nullptr;
    std::vector<sqlite3_stmt*> statements;
    ~Database()
    {
        for (sqlite3_stmt* s : statements)
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
    [[noreturn]] void fail(const QString& outputName) const
    {
        throw Failure{QStringLiteral("%1: cannot write the catalogue: %2")
                          .arg(outputName, QString::fromUtf8(sqlite3_errmsg(db)))};
    }
};

void writeStore(const char* path, const QByteArray& key, const std::vector<Row>& rows, const QString& outputName)
{
    Database d;
    if (sqlite3_open_v2(path, &d.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        d.fail(outputName);
    // Before anything else touches the file, so that every page is written encrypted.
    if (sqlite3_key(d.db, key.constData(), int(key.size())) != SQLITE_OK)
        d.fail(outputName);
    const auto exec = [&](const char* sql) {
        if (sqlite3_exec(d.db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            d.fail(outputName);
    };
    // The file is a temporary one until the rename: no journal, no syncs while it is written.
    exec("PRAGMA journal_mode = OFF");
    exec("PRAGMA synchronous = OFF");
    exec("BEGIN");
    // Names order regardless of the letter case of plain letters, as a shop's list is read.
    exec("CREATE TABLE categorymaster (categorycode INTEGER, category TEXT COLLATE NOCASE)");
    exec("CREATE TABLE ITEMMASTER (categorycode INTEGER, Itemname TEXT COLLATE NOCASE)");
    for (const char* sql : {"INSERT INTO categorymaster (categorycode, category) VALUES (?, ?)",
                            "INSERT INTO ITEMMASTER (categorycode, Itemname) VALUES (?, ?)"}) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(d.db, sql, -1, &s, nullptr) != SQLITE_OK)
            d.fail(outputName);
        d.statements.push_back(s);
    }
    for (const Row& row : rows) {
        sqlite3_stmt* s = d.statements[row.table];
        if (row.code)
            sqlite3_bind_int64(s, 1, *row.code);
        else
            sqlite3_bind_null(s, 1);
        if (row.name)
            sqlite3_bind_text(s, 2, row.name->data(), int(row.name->size()), SQLITE_STATIC);
        else
            sqlite3_bind_null(s, 2);
        if (sqlite3_step(s) != SQLITE_DONE)
            d.fail(outputName);
        sqlite3_reset(s);
    }
    exec("CREATE INDEX ITEMMASTER_categorycode_Itemname ON ITEMMASTER (categorycode, Itemname)");
    exec("COMMIT");
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

void writeAtomically(const QString& outputName, const QByteArray& key, const std::vector<Row>& rows)
{
    const QFileInfo target(outputName);
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        throw Failure{QStringLiteral("%1: cannot create a temporary file in %2: %3")
                          .arg(outputName, target.absolutePath(), temp.errorString())};
    // A temporary file is private to its owner; the catalogue is encrypted, an ordinary file.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(temp.handle(), 0666 & ~mask);

    const QByteArray path = QFile::encodeName(temp.fileName());
    writeStore(path.constData(), key, rows, outputName);
    if (fsync(temp.handle()) != 0)
        throw Failure{QStringLiteral("%1: cannot write the catalogue: %2").arg(outputName, systemError())};
    if (std::rename(path.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        throw Failure{QStringLiteral("%1: cannot replace it: %2").arg(outputName, systemError())};
    temp.setAutoRemove(false);
    const int dir = ::open(QFile::encodeName(target.absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
}

// One line of standard input, without its line end; not echoed when typed at a terminal.
QString readPassword()
{
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
        std::fprintf(stderr, "Catalogue password: ");
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fprintf(stderr, "\n");
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString password = decoder.decode(QByteArrayView(line.data(), qsizetype(line.size())));
    std::fill(line.begin(), line.end(), '\0');
    if (decoder.hasError())
        throw Failure{QStringLiteral("the password on standard input is not valid UTF-8")};
    return password;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vocara-mkcatalogue INPUT OUTPUT   (the password on standard input)\n");
        return 2;
    }
    const QString inputName = QString::fromLocal8Bit(argv[1]);
    const QString outputName = QString::fromLocal8Bit(argv[2]);
    try {
        QFile input(inputName);
        if (!input.open(QIODevice::ReadOnly))
            throw Failure{QStringLiteral("%1: cannot read: %2").arg(inputName, input.errorString())};
        const std::vector<Row> rows = readRows(inputName, input.readAll());
        // The program reads the password as text and keys the store with its UTF-8, as here.
        const QString password = readPassword();
        if (password.isEmpty())
            throw Failure{QStringLiteral("no password on standard input: the catalogue must be encrypted")};
        writeAtomically(outputName, password.toUtf8(), rows);
    } catch (const Failure& f) {
        print(f.message);
        return 1;
    }
    return 0;
}
