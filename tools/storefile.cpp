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

    // Stateless: a sequence cut short at the end of a line is an error, not left pending for the next.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QStringList fields(fieldCount); // filled afresh for each line, keeping their memory
    int number = 0;
    const auto take = [&](QByteArrayView bytes) {
        ++number;
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        if (number == 1 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes = bytes.sliced(3);

        const auto bad = [&](const QString& what) {
            return Failure{QStringLiteral("%1:%2: %3").arg(inputName).arg(number).arg(what)};
        };
        const QString line = decoder.decode(bytes);
        if (decoder.hasError())
            throw bad(QStringLiteral("not valid UTF-8"));
        if (line.startsWith(QLatin1Char('#')) || isBlank(line))
            return;

        const qsizetype found = line.count(QLatin1Char('\t')) + 1;
        if (found != fieldCount)
            throw bad(QStringLiteral("expected %1 fields separated by tabs, found %2").arg(fieldCount).arg(found));
        qsizetype start = 0;
        for (QString& field : fields) {
            qsizetype end = line.indexOf(QLatin1Char('\t'), start);
            if (end < 0)
                end = line.size();
            field.setUnicode(line.constData() + start, end - start);
            start = end + 1;
        }
        try {
            onRow(number, fields);
        } catch (const Failure& f) {
            throw bad(f.message);
        }
    };

    // A block at a time, so the builders' memory does not grow with their input.
    QByteArray pending;
    for (;;) {
        const QByteArray block = input.read(1 << 20);
        if (block.isEmpty()) {
            if (input.error() != QFileDevice::NoError)
                throw Failure{QStringLiteral("%1: cannot read: %2").arg(inputName, input.errorString())};
            break;
        }
        pending += block;
        qsizetype start = 0;
        for (qsizetype end; (end = pending.indexOf('\n', start)) >= 0; start = end + 1)
            take(QByteArrayView(pending.constData() + start, end - start));
        pending.remove(0, start);
    }
    if (!pending.isEmpty())
        take(pending);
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

Store::Store(const char* path, const QString& outputName, const QString& what, const QByteArray& key,
             const std::vector<const char*>& schema, const std::vector<const char*>& inserts)
    : outputName(outputName), what(what)
{
    // SQLite maps the files it sorts the index entries in into memory, which then grows with the
    // store; read, they cost no more time. This takes effect only before SQLite's first use.
    static const int unmapped = sqlite3_config(SQLITE_CONFIG_MMAP_SIZE, sqlite3_int64(0), sqlite3_int64(0));
    Q_UNUSED(unmapped);
    if (sqlite3_open_v2(path, &h.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        fail();
    if (!key.isEmpty() && sqlite3_key(h.db, key.constData(), int(key.size())) != SQLITE_OK)
        fail();
    // The file is a temporary one until the rename: no journal, no syncs while it is written.
    exec("PRAGMA journal_mode = OFF");
    exec("PRAGMA synchronous = OFF");
    // Sorting for the indexes goes to temporary files, not memory (this SQLite's default), so memory
    // stays the same whatever the size of the store; not for a keyed store, whose sorted rows would
    // lie on disk unencrypted.
    if (key.isEmpty())
        exec("PRAGMA temp_store = FILE");
    exec("BEGIN");
    for (const char* sql : schema)
        exec(sql);
    for (const char* sql : inserts) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h.db, sql, -1, &s, nullptr) != SQLITE_OK)
            fail();
        h.statements.push_back(s);
    }
}

Store::Handles::~Handles()
{
    for (sqlite3_stmt* s : statements)
        sqlite3_finalize(s);
    sqlite3_close(db);
}

void Store::fail() const
{
    throw Failure{
        QStringLiteral("%1: cannot write the %2: %3").arg(outputName, what, QString::fromUtf8(sqlite3_errmsg(h.db)))};
}

void Store::exec(const char* sql) const
{
    if (sqlite3_exec(h.db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail();
}

void Store::insert(const Row& row)
{
    sqlite3_stmt* s = h.statements[row.table];
    if (row.code)
        sqlite3_bind_int64(s, 1, *row.code);
    else
        sqlite3_bind_null(s, 1);
    if (row.text)
        sqlite3_bind_text(s, 2, row.text->data(), int(row.text->size()), SQLITE_STATIC);
    else
        sqlite3_bind_null(s, 2);
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE)
        fail();
}

void Store::finish(const std::vector<const char*>& after)
{
    for (const char* sql : after)
        exec(sql);
    exec("COMMIT");
}

} // namespace storefile
