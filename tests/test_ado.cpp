// Data access over SQLite: opening, static results, fields, parameters, stored-text order.
#include "catalogue/dialog.h"
#include "core/ado.h"
#include "core/ansi.h"
#include "core/lexicon.h"
#include "core/storetext.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace {

using testsupport::codes;

// A small store written directly: one table of words, some Null.
void makeStore(const QString& path, const QList<QPair<QVariant, QVariant>>& rows)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // The table and its index each take a page beside the schema page. That makes the three pages
    // of 4096 bytes that whyAStoreCannotBeOpened() asks of this store.
    sqlite3_exec(db, "CREATE TABLE words(CODE INTEGER, WORD TEXT); CREATE INDEX words_word ON words(WORD);", nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO words VALUES(?, ?)", -1, &st, nullptr);
    for (const auto& [code, word] : rows) {
        // An invalid QVariant stands for Null. Null has to be bound explicitly, because
        // sqlite3_reset() keeps the old bindings: without it the row "NULLCODE" would take the
        // code 11 of the row before it.
        if (code.isValid())
            sqlite3_bind_int64(st, 1, code.toLongLong());
        else
            sqlite3_bind_null(st, 1);
        if (word.isValid()) {
            // The result is dereferenced unchecked, so each word given to makeStore() must have a
            // stored form.
            const std::string text = *ado::toStoreText(word.toString());
            // SQLITE_TRANSIENT makes SQLite take its own copy: `text` is gone at the end of this
            // block, before sqlite3_step() reads the value.
            sqlite3_bind_text(st, 2, text.data(), int(text.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(st, 2);
        }
        sqlite3_step(st);
        // A statement that has been stepped takes no new bindings until it is reset, so this must
        // come before the next row.
        sqlite3_reset(st);
    }
    // The statement goes first: sqlite3_close() refuses to close a connection that still has one.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Hashes the whole content of the file, so two equal digests show that no byte of it changed in
// between.
QByteArray digest(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Reads one field from the current row to the last and leaves `rs` at its end. Whatever a test
// needs from the first row it must read before calling this. A result without rows gives an empty
// list.
QStringList column(ado::Recordset& rs, const QString& field)
{
    QStringList out;
    while (!rs.Eof()) {
        out << rs.Fields(field).text();
        rs.MoveNext();
    }
    return out;
}

} // namespace

// The tests share one store, one connection and one recordset. A test opens `rs` and may leave it
// open, as cleanup() closes it. Tests that need another file or a damaged one make their own
// Connection, so the shared one stays usable.
class TestAdo : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Path of the shared store. Other tests copy it or read its bytes, so its content must stay as
    // initTestCase() wrote it.
    QString store;
    ado::Connection connection;
    ado::Recordset rs;

private slots:
    void initTestCase()
    {
        store = dir.filePath("words.db");
        // The tests count on exactly these rows. Another word beginning with "CA" would change the
        // prefix results, and another Null the count in nullsReadAsEmptyText(). Codes 7 to 10 are
        // inserted out of the order of their characters, so that sorting has something to do.
        makeStore(store, {{1, "CAT"},
                          {2, "CART"},
                          {3, "CA"},
                          {4, "DOG"},
                          {5, "O'BRIEN"},
                          {6, "50%OFF"},
                          {7, codes({0xA0})},
                          {8, codes({0x80})},
                          {9, codes({0xFF})},
                          {10, codes({0x7F})},
                          {11, "cat"},
                          {QVariant(), "NULLCODE"},
                          {12, QVariant()}});
        connection.Open("Provider=Vocara.SQLite; Data Source=" + store);
        rs.setActiveConnection(&connection);
    }

    // Runs after each test and after each data row, also when one failed. An `rs` left open would
    // make the next Open() throw; a test may also have closed it itself, hence the check.
    void cleanup()
    {
        if (rs.State() == ado::adStateOpen)
            rs.Close();
    }

    void searchedValues_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("words");
        const QString like = "SELECT * FROM words WHERE WORD LIKE ? ORDER BY WORD";
        const QString equal = "SELECT * FROM words WHERE word = ? ORDER BY word";
        // "CART" comes before "CAT" because the third characters decide: R is before T.
        QTest::newRow("prefix includes the equal word") << like << "CA%" << QStringList{"CA", "CART", "CAT"};
        // SQLite's own LIKE ignores the case of ASCII letters, so this passes only if the
        // connection makes it case-sensitive; otherwise "CA", "CART" and "CAT" would be found too.
        QTest::newRow("prefix is case-sensitive") << like << "c%" << QStringList{"cat"};
        QTest::newRow("a quotation mark is a character") << equal << "O'BRIEN" << QStringList{"O'BRIEN"};
        // The first % takes "0%O" and the last one the final "F", so "5%F%" matches "50%OFF".
        QTest::newRow("a percent sign in a pattern stays a wildcard") << like << "5%F%" << QStringList{"50%OFF"};
        // "CART" is left out since its third character is R, not T, and "cat" because of its case.
        QTest::newRow("an underscore in a pattern matches one character") << like << "C_T%" << QStringList{"CAT"};
        // Bound as a parameter, the whole text is compared with each word and equals none. Pasted
        // into the statement, it would select every row that has a word.
        QTest::newRow("statement text cannot be injected") << equal << "x' OR '1'='1" << QStringList{};
        QTest::newRow("no rows") << equal << "HORSE" << QStringList{};
    }

    void searchedValues()
    {
        QFETCH(QString, sql);
        QFETCH(QString, value);
        QFETCH(QStringList, words);
        rs.Open(sql, {value}, ado::adOpenStatic, ado::adLockOptimistic, ado::adCmdText);
        QCOMPARE(rs.Eof(), words.isEmpty()); // an empty result is at its end at once
        // Taken before column() moves to the end, so that the last check can compare the count
        // before and after reading.
        const int count = rs.RecordCount();
        QCOMPARE(column(rs, "WORD"), words);
        QCOMPARE(count, int(words.size()));
        QCOMPARE(rs.RecordCount(), count); // reading does not change the count
    }

    void storedWordsOrderByTheirCodes()
    {
        // In Unicode U+20AC (code 0x80) comes after U+00A0 (code 0xA0); in the store the codes decide.
        rs.Open("SELECT * FROM words WHERE CODE BETWEEN 7 AND 10 ORDER BY WORD");
        // The rows were inserted as 0xA0, 0x80, 0xFF, 0x7F, so neither the order of insertion nor
        // that of Unicode gives this list.
        QCOMPARE(column(rs, "Word"), QStringList({codes({0x7F}), codes({0x80}), codes({0xA0}), codes({0xFF})}));
    }

    void fieldsByNameInAnyCase()
    {
        rs.Open("SELECT * FROM words WHERE CODE = ?", {2});
        QCOMPARE(rs.Fields("word").text(), QString("CART"));
        QCOMPARE(rs.Fields("WORD").text(), QString("CART"));
        QCOMPARE(rs.Fields("Code").Value.toInt(), 2);
        // An unknown name throws; it does not read as an empty field.
        QVERIFY_THROWS_EXCEPTION(ado::Error, rs.Fields("MEANING"));
    }

    void wholeNumbersReadAsText_data()
    {
        QTest::addColumn<qlonglong>("number");
        // The limits show up any detour through a narrower type: 2147483647 is the largest 32-bit
        // value, and a double would round 9223372036854775807 up to 9223372036854775808.
        for (const qlonglong n : {0LL, 7LL, -42LL, 2147483647LL, std::numeric_limits<qlonglong>::max(),
                                  std::numeric_limits<qlonglong>::min()})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }

    void wholeNumbersReadAsText()
    {
        QFETCH(qlonglong, number);
        // No table is involved: the number goes in as a parameter and comes back as a field, so
        // only binding and reading are tested.
        rs.Open("SELECT ? AS n", {number});
        QCOMPARE(rs.Fields("n").text(), QString::number(number));
    }

    void nullsReadAsEmptyText()
    {
        // SQLite sorts Null before any number, so the row without a code comes first and the row
        // with code 12, which has no word, second.
        rs.Open("SELECT * FROM words WHERE CODE IS NULL OR WORD IS NULL ORDER BY CODE");
        QCOMPARE(rs.RecordCount(), 2);
        // text() is empty for Null and for an empty string alike; only isNull() tells them apart.
        QVERIFY(rs.Fields("CODE").isNull());
        QCOMPARE(rs.Fields("CODE").text(), QString());
        rs.MoveNext();
        QVERIFY(rs.Fields("WORD").isNull());
        QCOMPARE(rs.Fields("WORD").text(), QString());
    }

    void aSecondOpenNeedsTheFirstClosed()
    {
        rs.Open("SELECT * FROM words WHERE CODE = ?", {1});
        QVERIFY_THROWS_EXCEPTION(ado::Error, rs.Open("SELECT * FROM words"));
        rs.Close();
        QCOMPARE(rs.State(), int(ado::adStateClosed));
        // A closed recordset throws here instead of answering true, so a loop over Eof() cannot
        // take it for an empty result.
        QVERIFY_THROWS_EXCEPTION(ado::Error, rs.Eof()); // the old rows are gone
        rs.Open("SELECT * FROM words WHERE CODE = ?", {4});
        QCOMPARE(rs.Fields("WORD").text(), QString("DOG"));
    }

    void aFailedOpenLeavesItClosed()
    {
        QVERIFY_THROWS_EXCEPTION(ado::Error, rs.Open("SELECT * FROM nowhere"));
        QCOMPARE(rs.State(), int(ado::adStateClosed));
        // Opened again without a Close() in between, which works only because the failed Open()
        // left the recordset closed.
        rs.Open("SELECT * FROM words WHERE CODE = ?", {1});
        QCOMPARE(rs.RecordCount(), 1);
    }

    void aStatementThatFailedRunsAgain()
    {
        // Statements are kept between opens: one that failed, binding or stepping, serves the next as new.
        const QString sql = "SELECT abs(?) AS n FROM words WHERE CODE = 1";
        // Two values for one placeholder: this fails in binding, before the statement runs.
        QVERIFY_THROWS_EXCEPTION(ado::Error, rs.Open(sql, {1, 2}));
        // This one binds but fails in stepping: the absolute value of the smallest 64-bit number
        // does not fit into 64 bits, and SQLite's abs() reports an overflow. The condition CODE =
        // 1 finds one row, so abs() does get called.
        QVERIFY_THROWS_EXCEPTION(ado::Error, rs.Open(sql, {std::numeric_limits<qlonglong>::min()}));
        QCOMPARE(rs.State(), int(ado::adStateClosed));
        rs.Open(sql, {-5});
        QCOMPARE(rs.Fields("n").Value.toInt(), 5);
        rs.Close();
        // The same text with another value must give 7; a 5 would mean that the earlier binding or
        // row had survived.
        rs.Open(sql, {7});
        QCOMPARE(rs.Fields("n").Value.toInt(), 7);
    }

    void nothingIsWritten()
    {
        const QByteArray before = digest(store);
        QVERIFY_THROWS_EXCEPTION(ado::Error, rs.Open("DELETE FROM words"));
        QVERIFY_THROWS_EXCEPTION(ado::Error, rs.Open("INSERT INTO words VALUES(?, ?)", {99, "X"}));
        // A plain read follows the refused writes, so the digest below covers reading as well.
        rs.Open("SELECT * FROM words");
        QCOMPARE(digest(store), before);
    }

    void theStoreFileMustBeThere_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fault");
        // Empty bytes mean that no file is made at all. The fault is only a part of the message
        // expected.
        QTest::newRow("missing") << QByteArray() << "does not exist";
        QTest::newRow("not a database") << QByteArray("just some text, long enough to be a header of a file")
                                        << "not a database";
    }

    void theStoreFileMustBeThere()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fault);
        const QString path = dir.filePath("bad.db");
        // Both rows use the same path, so a file left by an earlier row would spoil the "missing"
        // case.
        QFile::remove(path);
        // The block ends the life of `f`, which closes the file and writes out its buffer before
        // the connection looks at it.
        if (!bytes.isEmpty()) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
        }
        ado::Connection c;
        try {
            c.Open("Provider=Vocara.SQLite; Data Source=" + path);
            QFAIL("opened");
        } catch (const ado::Error& e) {
            const QString message = QString::fromStdString(e.what());
            QVERIFY2(message.contains(path) && message.contains(fault), qPrintable(message));
        }
        QVERIFY(!c.isOpen());
        QCOMPARE(QFile::exists(path), !bytes.isEmpty()); // never a new empty store
        QFile::remove(path);
    }

    void fieldsAreFoundByTheirNamesWhereverTheNamesLie()
    {
        // One buffer spells one name, then another: each is its own field.
        rs.Open("SELECT * FROM words WHERE CODE = ?", {2});
        // A writable array. fromRawData() makes a string that points into it without copying, so
        // the two lookups below pass the same address and the same length with different letters.
        // A lookup that remembered names by address would answer "2" for WORD.
        char16_t name[] = u"CODE";
        QCOMPARE(rs.Fields(QString::fromRawData(reinterpret_cast<const QChar*>(name), 4)).text(), QString("2"));
        std::copy_n(u"WORD", 4, name);
        QCOMPARE(rs.Fields(QString::fromRawData(reinterpret_cast<const QChar*>(name), 4)).text(), QString("CART"));
        QCOMPARE(rs.Fields("code").text(), QString("2"));
    }

    void aBlobReadsAsTheStoredTextItHolds()
    {
        const QString path = dir.filePath("blob.db");
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE t(WORD)", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO t VALUES(CAST(? AS BLOB))", -1, &st, nullptr);
        const std::string text = *ado::toStoreText(codes({0x81, 0xC3, 0x21}));
        sqlite3_bind_text(st, 1, text.data(), int(text.size()), SQLITE_TRANSIENT);
        QCOMPARE(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        // Closed before the store is opened for reading, so that the file is complete and no
        // journal is in the way.
        sqlite3_close(db);
        ado::Connection c;
        // The connection text has no Provider here: the data source alone is enough to open a
        // store.
        c.Open("Data Source=" + ado::quoteValue(path));
        ado::Recordset blobs;
        blobs.setActiveConnection(&c);
        blobs.Open("SELECT WORD, typeof(WORD) AS kind FROM t");
        // Makes sure that the value really is stored as a blob; without this the checks below
        // could pass on ordinary text.
        QCOMPARE(blobs.Fields("kind").text(), QString("blob"));
        QCOMPARE(blobs.Fields("WORD").Value.typeId(), QMetaType::QString);
        QCOMPARE(blobs.Fields("WORD").text(), codes({0x81, 0xC3, 0x21}));
    }

    void whyAStoreCannotBeOpened_data()
    {
        QTest::addColumn<QString>("kind");
        // The ado::Error reason expected, or -1 where the store must open.
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("why"); // FILE for the store's path
        QTest::newRow("missing") << "missing" << int(ado::Error::Missing) << "FILE does not exist.";
        QTest::newRow("a folder") << "folder" << int(ado::Error::Unreadable)
                                  << "FILE cannot be read (it is not a file).";
        // Told apart from the random bytes below: the first page is whole, so the file is still
        // known as a store, though most of it is gone.
        QTest::newRow("cut short") << "cut" << int(ado::Error::Damaged) << "FILE is damaged.";
        QTest::newRow("random bytes") << "random" << int(ado::Error::NotAStore) << "FILE is not a lexicon.";
        QTest::newRow("a stale journal") << "journal" << int(ado::Error::InUse)
                                         << "FILE is in use by another program, or one stopped while changing it "
                                            "(bad.db-journal lies beside it).";
        QTest::newRow("a write-ahead log not yet written back")
            << "wal" << int(ado::Error::InUse)
            << "FILE is in use by another program, or one stopped while changing it (bad.db-wal lies beside it).";
        // Journals that their program has finished with are no obstacle.
        QTest::newRow("an empty journal") << "empty journal" << -1 << QString();
        // SQLite can end a transaction by emptying the journal or by overwriting its header with
        // zeros, instead of deleting it. What remains then has nothing to roll back.
        QTest::newRow("a journal whose header is cleared") << "cleared journal" << -1 << QString();
    }

    void whyAStoreCannotBeOpened()
    {
        QFETCH(QString, kind);
        QFETCH(int, reason);
        QFETCH(QString, why);
        QTemporaryDir folder;
        const QString path = folder.filePath("bad.db");
        const QByteArray good = [&] {
            QFile f(store);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // Guards the "cut" case: 4096 + 100 bytes keep the first page and a scrap of the second,
        // which is a damaged store only if there was more. It also catches a failed read, which
        // gives no bytes.
        QVERIFY(good.size() >= 3 * 4096);
        using testsupport::writeFile;
        // With the 504 zeros added below, the journal is 512 bytes long, just like the cleared
        // one, so these eight bytes alone tell the two cases apart.
        const QByteArray journalHeader("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
        // Puts the store itself in place. "missing" leaves the path empty, and the journal and log
        // kinds get an intact copy, so that only the file beside it can be the obstacle. The
        // random bytes come from a fixed hash and are the same in each run.
        if (kind == "folder")
            QVERIFY(QDir(folder.path()).mkdir("bad.db"));
        else if (kind == "cut")
            writeFile(path, good.left(4096 + 100));
        else if (kind == "random")
            writeFile(path, QByteArray::fromHex("8f3a01c2")
                                + QCryptographicHash::hash("x", QCryptographicHash::Sha512).repeated(64));
        else if (kind != "missing")
            writeFile(path, good);
        if (kind == "journal")
            writeFile(path + "-journal", journalHeader + QByteArray(504, '\0'));
        else if (kind == "wal")
            writeFile(path + "-wal", QByteArray::fromHex("377f0682002de218") + QByteArray(24, '\0'));
        else if (kind == "empty journal")
            writeFile(path + "-journal", QByteArray());
        else if (kind == "cleared journal")
            writeFile(path + "-journal", QByteArray(512, '\0'));

        ado::Connection c;
        try {
            c.Open("Provider=Vocara.SQLite; Data Source=" + ado::quoteValue(path));
            // Reached only if Open() did not throw, so a row that expects a reason fails here.
            QCOMPARE(reason, -1);
        } catch (const ado::Error& e) {
            QCOMPARE(int(e.reason), reason);
            QCOMPARE(e.why("lexicon"), QString(why).replace("FILE", path));
        }
        QCOMPARE(c.isOpen(), reason == -1);
    }

    void aPathMayHoldAnyCharacter()
    {
        // URI and connection-text characters alike.
        QTemporaryDir parent;
        // Taken as a URI, the path would end at the question mark and "%41" would turn into "A";
        // the semicolon would end the value in a connection text.
        const QString folder = parent.filePath("a?b#c%41d;e{f}g h=i \u00E9");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/words.db";
        QVERIFY(QFile::copy(store, path));
        ado::Connection c;
        c.Open("Provider=Vocara.SQLite; Data Source=" + ado::quoteValue(path));
        QCOMPARE(c.file(), path);
        ado::Recordset words;
        words.setActiveConnection(&c);
        words.Open("SELECT * FROM words WHERE CODE = ?", {4});
        QCOMPARE(words.Fields("WORD").text(), QString("DOG"));
    }

    void aStoreInAnyJournalModeIsReadFromAReadOnlyFolderAndNothingIsWrittenBesideIt_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("rollback journal") << "DELETE";
        // The harder case: SQLite ordinarily wants to make a shared-memory file beside such a
        // store even to read it, which a read-only folder does not allow.
        QTest::newRow("write-ahead log") << "WAL";
    }

    void aStoreInAnyJournalModeIsReadFromAReadOnlyFolderAndNothingIsWrittenBesideIt()
    {
        QFETCH(QString, mode);
        QTemporaryDir folder;
        const QString path = folder.filePath("words.db");
        QVERIFY(QFile::copy(store, path));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        {
            // As the sqlite3 shell leaves it: closed cleanly, the log written back and removed.
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
            QCOMPARE(sqlite3_exec(db, qPrintable("PRAGMA journal_mode = " + mode), nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(db);
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.read(20).at(18), mode == "WAL" ? '\2' : '\1'); // the file's own mark of its journal mode
        f.close();
        // Read-only folder and file. (Permissions do not bind root: then the listing below shows that
        // no write was even tried.)
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        // The folder keeps its execute permission, since without it the file inside could not be
        // reached at all.
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
        {
            ado::Connection c;
            c.Open("Provider=Vocara.SQLite; Data Source=" + ado::quoteValue(path));
            ado::Recordset words;
            words.setActiveConnection(&c);
            words.Open("SELECT * FROM words WHERE WORD LIKE ? ORDER BY WORD", {"CA%"});
            QCOMPARE(column(words, "WORD"), QStringList({"CA", "CART", "CAT"}));
            // Listed while the connection and the recordset are still open, as SQLite removes its
            // side files on closing and a later look could miss them.
            QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{"words.db"});
        }
        // Writable again, so that QTemporaryDir can delete the folder and what is in it.
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void everyConnectionTextKeepsItsValuesWhole_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << QString("/apps/vocara") << "secret";
        QTest::newRow("a semicolon") << QString("/apps/dict;v2") << "a;b";
        // Without quoting, the password "x;PWD=y" would end at the semicolon and bring in a second
        // PWD key.
        QTest::newRow("a semicolon and a key after it") << QString("/apps/decoy;x") << "x;PWD=y";
        QTest::newRow("braces") << QString("/apps/{a}}b}") << "}{";
        QTest::newRow("blanks at the ends") << QString(" /apps/a ") << " p ";
        QTest::newRow("an equals sign") << QString("/apps/a=b") << "=";
    }

    void everyConnectionTextKeepsItsValuesWhole()
    {
        QFETCH(QString, folder);
        QFETCH(QString, password);
        QCOMPARE(ado::connectionValue(lexicon::lexiconConnectionText(folder), "Data Source"), folder + "/ver3.dll");
        // The variable can bear the name of the namespace: before "::" the compiler looks only for
        // namespaces and types.
        const QString catalogue = catalogue::connectionText(folder, password);
        QCOMPARE(ado::connectionValue(catalogue, "DBQ"), folder + "/GLOSEN.dll");
        QCOMPARE(ado::connectionValue(catalogue, "DefaultDir"), folder);
        QCOMPARE(ado::connectionValue(catalogue, "PWD"), password);
        QCOMPARE(ado::connectionValue(catalogue, "UID"), QString("admin"));
    }

    void connectionTexts()
    {
        // The key is found in any case and in the middle of the text.
        QCOMPARE(ado::connectionValue("DSN=x;DBQ=/a/b.dll;PWD=secret;UID=admin", "dbq"), QString("/a/b.dll"));
        const QString quoted = "PWD=" + ado::quoteValue("a;b}c") + ";UID=admin";
        QCOMPARE(ado::connectionValue(quoted, "PWD"), QString("a;b}c"));
        // UID comes after the quoted value, so finding it shows that the value ended at its
        // closing brace and not at the brace or semicolon inside it.
        QCOMPARE(ado::connectionValue(quoted, "UID"), QString("admin"));
    }
};

// Makes the main() that runs the private slots in the order of their declaration, those with a
// _data() partner once for each of its rows. The .moc file is included after it because the
// Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestAdo)
#include "test_ado.moc"
