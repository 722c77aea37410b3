// Data access over SQLite: opening, static results, fields, parameters, stored-text order.
#include "core/ado.h"
#include "core/storetext.h"
#include "core/ansi.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

namespace {

using testsupport::codes;

// A small store written directly: one table of words, some Null.
void makeStore(const QString& path, const QList<QPair<QVariant, QVariant>>& rows)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE words(CODE INTEGER, WORD TEXT); CREATE INDEX words_word ON words(WORD);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO words VALUES(?, ?)", -1, &st, nullptr);
    for (const auto& [code, word] : rows) {
        if (code.isValid())
            sqlite3_bind_int64(st, 1, code.toLongLong());
        else
            sqlite3_bind_null(st, 1);
        if (word.isValid()) {
            const std::string text = *ado::toStoreText(word.toString());
            sqlite3_bind_text(st, 2, text.data(), int(text.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(st, 2);
        }
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

QByteArray digest(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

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

class TestAdo : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString store;
    ado::Connection connection;
    ado::Recordset rs;

private slots:
    void initTestCase()
    {
        store = dir.filePath("words.db");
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
        QTest::newRow("prefix includes the equal word") << like << "CA%" << QStringList{"CA", "CART", "CAT"};
        QTest::newRow("prefix is case-sensitive") << like << "c%" << QStringList{"cat"};
        QTest::newRow("a quotation mark is a character") << equal << "O'BRIEN" << QStringList{"O'BRIEN"};
        QTest::newRow("a percent sign in a pattern stays a wildcard") << like << "5%F%" << QStringList{"50%OFF"};
        QTest::newRow("an underscore in a pattern matches one character") << like << "C_T%" << QStringList{"CAT"};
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
        const int count = rs.RecordCount();
        QCOMPARE(column(rs, "WORD"), words);
        QCOMPARE(count, int(words.size()));
        QCOMPARE(rs.RecordCount(), count); // reading does not change the count
    }

    void storedWordsOrderByTheirCodes()
    {
        // In Unicode U+20AC (code 0x80) comes after U+00A0 (code 0xA0); in the store the codes decide.
        rs.Open("SELECT * FROM words WHERE CODE BETWEEN 7 AND 10 ORDER BY WORD");
        QCOMPARE(column(rs, "Word"), QStringList({codes({0x7F}), codes({0x80}), codes({0xA0}), codes({0xFF})}));
    }

    void fieldsByNameInAnyCase()
    {
        rs.Open("SELECT * FROM words WHERE CODE = ?", {2});
        QCOMPARE(rs.Fields("word").text(), QString("CART"));
        QCOMPARE(rs.Fields("WORD").text(), QString("CART"));
        QCOMPARE(rs.Fields("Code").Value.toInt(), 2);
        QVERIFY_THROWS_EXCEPTION(ado::Error, rs.Fields("MEANING"));
    }

    void nullsReadAsEmptyText()
    {
        rs.Open("SELECT * FROM words WHERE CODE IS NULL OR WORD IS NULL ORDER BY CODE");
        QCOMPARE(rs.RecordCount(), 2);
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
        QVERIFY_THROWS_EXCEPTION(ado::Error, rs.Eof()); // the old rows are gone
        rs.Open("SELECT * FROM words WHERE CODE = ?", {4});
        QCOMPARE(rs.Fields("WORD").text(), QString("DOG"));
    }

    void aFailedOpenLeavesItClosed()
    {
        QVERIFY_THROWS_EXCEPTION(ado::Error, rs.Open("SELECT * FROM nowhere"));
        QCOMPARE(rs.State(), int(ado::adStateClosed));
        rs.Open("SELECT * FROM words WHERE CODE = ?", {1});
        QCOMPARE(rs.RecordCount(), 1);
    }

    void nothingIsWritten()
    {
        const QByteArray before = digest(store);
        QVERIFY_THROWS_EXCEPTION(ado::Error, rs.Open("DELETE FROM words"));
        QVERIFY_THROWS_EXCEPTION(ado::Error, rs.Open("INSERT INTO words VALUES(?, ?)", {99, "X"}));
        rs.Open("SELECT * FROM words");
        QCOMPARE(digest(store), before);
    }

    void theStoreFileMustBeThere_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fault");
        QTest::newRow("missing") << QByteArray() << "does not exist";
        QTest::newRow("not a database") << QByteArray("just some text, long enough to be a header of a file")
                                        << "not a database";
    }

    void theStoreFileMustBeThere()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fault);
        const QString path = dir.filePath("bad.db");
        QFile::remove(path);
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

    void connectionTexts()
    {
        QCOMPARE(ado::connectionValue("DSN=x;DBQ=/a/b.dll;PWD=secret;UID=admin", "dbq"), QString("/a/b.dll"));
        const QString quoted = "PWD=" + ado::quoteValue("a;b}c") + ";UID=admin";
        QCOMPARE(ado::connectionValue(quoted, "PWD"), QString("a;b}c"));
        QCOMPARE(ado::connectionValue(quoted, "UID"), QString("admin"));
    }
};

QTEST_MAIN(TestAdo)
#include "test_ado.moc"
