#include "storefile.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace storefile {

namespace {

bool isBlank(const QString& line)
{
    for (QChar c : line)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    return true;
}

} // namespace

void print(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

void readRows(const QString& inputName, qsizetype fieldCount,
              const std::function<void(int number, const QStringList& fields)>& onRow)
{
    QFile input(inputName);
    if (!input.open(QIODevice::ReadOnly))
        throw Failure{QStringLiteral("%1: cannot read: %2").arg(inputName, input.errorString())};
    const QByteArray data = input.readAll();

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
        // Stateless: a sequence cut short at the end of the line is an error, not left pending.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = decoder.decode(bytes);
        if (decoder.hasError())
            throw bad(QStringLiteral("not valid UTF-8"));
        if (line.startsWith(QLatin1Char('#')) || isBlank(line))
            continue;

        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != fieldCount)
            throw bad(QStringLiteral("expected %1 fields separated by tabs, found %2").arg(fieldCount).arg(fields.size()));
        try {
            onRow(number, fields);
        } catch (const Failure& f) {
            throw bad(f.message);
        }
    }
}

void refuseInputAsOutput(const QString& inputName, const QString& outputName, const QString& what)
{
    // One file is one device and inode, whichever name leads to it.
    struct stat input {
    }, output{};
    if (::stat(QFile::encodeName(inputName).constData(), &input) == 0
        && ::stat(QFile::encodeName(outputName).constData(), &output) == 0 && input.st_dev == output.st_dev
        && input.st_ino == output.st_ino)
        throw Failure{QStringLiteral("%1: this is the input file %2 itself; write the %3 to another file")
                          .arg(outputName, inputName, what)};
}

void writeAtomically(const QString& outputName, const QString& what,
                     const std::function<void(const char* path)>& writeStore)
{
    const QFileInfo target(outputName);
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        throw Failure{QStringLiteral("%1: cannot create a temporary file in %2: %3")
                          .arg(outputName, target.absolutePath(), temp.errorString())};
    // A temporary file is private to its owner; a store is an ordinary file (the catalogue may be
    // readable: it is encrypted).
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(temp.handle(), 0666 & ~mask);

    const QByteArray path = QFile::encodeName(temp.fileName());
    writeStore(path.constData());
    if (fsync(temp.handle()) != 0)
        throw Failure{QStringLiteral("%1: cannot write the %2: %3").arg(outputName, what, systemError())};
    if (std::rename(path.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        throw Failure{QStringLiteral("%1: cannot replace it: %2").arg(outputName, systemError())};
    temp.setAutoRemove(false);
    const int dir = ::open(QFile::encodeName(target.absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
}

namespace {

struct Database {
    sqlite3* db = nullptr;
    std::vector<sqlite3_stmt*> statements;
    QString outputName, what;
    ~Database()
    {
        for (sqlite3_stmt* s : statements)
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
    [[noreturn]] void fail() const
    {
        throw Failure{QStringLiteral("%1: cannot write the %2: %3")
                          .arg(outputName, what, QString::fromUtf8(sqlite3_errmsg(db)))};
    }
    void exec(const char* sql) const
    {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail();
    }
};

} // namespace

void writeStore(const char* path, const QString& outputName, const QString& what, const QByteArray& key,
                const std::vector<const char*>& schema, const std::vector<const char*>& inserts,
                const std::vector<Row>& rows, const std::vector<const char*>& after)
{
    Database d{nullptr, {}, outputName, what};
    if (sqlite3_open_v2(path, &d.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        d.fail();
    if (!key.isEmpty() && sqlite3_key(d.db, key.constData(), int(key.size())) != SQLITE_OK)
        d.fail();
    // The file is a temporary one until the rename: no journal, no syncs while it is written.
    d.exec("PRAGMA journal_mode = OFF");
    d.exec("PRAGMA synchronous = OFF");
    d.exec("BEGIN");
    for (const char* sql : schema)
        d.exec(sql);
    for (const char* sql : inserts) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(d.db, sql, -1, &s, nullptr) != SQLITE_OK)
            d.fail();
        d.statements.push_back(s);
    }
    for (const Row& row : rows) {
        sqlite3_stmt* s = d.statements[row.table];
        if (row.code)
            sqlite3_bind_int64(s, 1, *row.code);
        else
            sqlite3_bind_null(s, 1);
        if (row.text)
            sqlite3_bind_text(s, 2, row.text->data(), int(row.text->size()), SQLITE_STATIC);
        else
            sqlite3_bind_null(s, 2);
        if (sqlite3_step(s) != SQLITE_DONE)
            d.fail();
        sqlite3_reset(s);
    }
    for (const char* sql : after)
        d.exec(sql);
    d.exec("COMMIT");
}

} // namespace storefile
