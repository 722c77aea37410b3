// The lexicon store: found beside the program, never changed, and every lookup answered from an index.
#include "core/ado.h"
#include "core/codec.h"
#include "core/lexicon.h"
#include "core/storetext.h"
#include "forms/forms.h"
#include "lookup/form1.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <sqlite3.h>

namespace {

// Hashes the whole content, so equal digests mean the bytes did not change, whatever happened to
// the file's times.
QByteArray digest(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// One fixture store is built for the whole run and the windows are closed after each test, so all
// the tests share the file at path and depend on none of them altering it.
class TestLexicon : public QObject {
    Q_OBJECT
    QString path;

private slots:
    void initTestCase()
    {
        // An empty string means the store was built. If this check fails, Qt Test runs none of the
        // test functions.
        const QString fault = testsupport::buildFixtureLexicon();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        path = testsupport::programFolder() + "/ver3.dll";
    }
    void cleanup() { testsupport::closeAllWindows(); }

    void foundBesideTheProgramWhateverTheCurrentDirectory()
    {
        const QString before = QDir::currentPath();
        // The directory is changed just while the window opens and restored before the first
        // check, because a failing check returns at once and would leave later tests in the
        // temporary folder.
        QDir::setCurrent(QDir::tempPath());
        auto* main = testsupport::openMainWindow();
        QDir::setCurrent(before);
        QVERIFY(testsupport::takeMessages().isEmpty());
        QVERIFY(main->LexiconConnection.isOpen());
        QCOMPARE(lexicon::lexiconConnectionText(forms::appPath()),
                 "Provider=Vocara.SQLite; Data Source={" + testsupport::programFolder() + "/ver3.dll}");
    }

    void lookupsOfEveryKindChangeNothing()
    {
        // Taken before the window opens and compared after it has closed, so a write made on
        // opening or closing would show too.
        const QByteArray before = digest(path);
        auto* main = testsupport::openMainWindow();
        forms::setFocus(main->Text1);
        QTest::keyClicks(main->Text1, "ca");
        QTest::keyClick(main->Text1, Qt::Key_Return);      // prefix search
        QTest::keyClick(main->ListView2, Qt::Key_Return);  // meanings
        QTest::mouseClick(main->Command2, Qt::LeftButton); // pronunciation
        forms::setFocus(main->Text2);
        main->Text2->setText(testsupport::ml(QString::fromUtf8("വലിയ")));
        QTest::keyClick(main->Text2, Qt::Key_Return);     // Malayalam search
        QTest::keyClick(main->ListView1, Qt::Key_Return); // reverse lookup
        testsupport::closeAllWindows();
        QCOMPARE(digest(path), before);
    }

    void twoQueriesInARow()
    {
        ado::Connection c;
        ado::Recordset rs;
        lexicon::openLexicon(c, rs, forms::appPath());
        // Both queries use one Recordset with no close between them. Each yields 3 rows, so the
        // counts could not tell a stale first result from the second; the PRONUN2 values can.
        lexicon::runQuery(rs, lexicon::sql::Meanings, 5);
        QCOMPARE(rs.RecordCount(), 3);
        lexicon::runQuery(rs, lexicon::sql::Pronunciation, 4);
        QCOMPARE(rs.RecordCount(), 3);
        // The pronunciation rows come as the store yields them: here in the order they were written.
        QStringList spoken;
        while (!rs.Eof()) {
            spoken << (rs.Fields("PRONUN2").isNull() ? "null" : "word");
            rs.MoveNext();
        }
        QCOMPARE(spoken, QStringList({"word", "null", "word"}));
    }

    // Each lookup reads every field of its rows from an index alone, never from the table.
    void lookupsReadOnlyIndexes_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("plan");
        // The trailing % makes a prefix pattern of the encoded letters. The plan expected for it
        // is a range on ENG2, not a scan of the whole index.
        const QString ca = codec::EncodeWord("CA", "E") + "%";
        QTest::newRow("English prefix") << lexicon::sql::EnglishPrefix << QVariant(ca)
                                        << QStringList{"COVERING INDEX engllish_ENG2_CODE (ENG2>? AND ENG2<?)"};
        QTest::newRow("meanings") << lexicon::sql::Meanings << QVariant(1)
                                  << QStringList{"COVERING INDEX MALAYALAMs_CODE_MAL2 (CODE=?)"};
        QTest::newRow("Malayalam search") << lexicon::sql::MalayalamSearch << QVariant(codec::EncodeWord("IN", "M"))
                                          << QStringList{"COVERING INDEX MALAYALAMs_MAL2_CODE (MAL2=?)"};
        QTest::newRow("reverse lookup") << lexicon::sql::ReverseLookup << QVariant(codec::EncodeWord("IN", "M"))
                                        << QStringList{"COVERING INDEX MALAYALAMs_MAL2_CODE (MAL2=?)",
                                                       "COVERING INDEX engllish_CODE_ENG2 (CODE=?)",
                                                       "TEMP B-TREE FOR ORDER BY"};
    }

    void lookupsReadOnlyIndexes()
    {
        QFETCH(QString, statement);
        QFETCH(QVariant, value);
        QFETCH(QStringList, plan);
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        // Must come before the statement is prepared: LIKE ignores case by default, and SQLite
        // then cannot turn a prefix into a range on an index in plain binary order.
        sqlite3_exec(db, "PRAGMA case_sensitive_like = 1", nullptr, nullptr, nullptr);
        const QByteArray explain = ("EXPLAIN QUERY PLAN " + statement).toUtf8();
        sqlite3_stmt* st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(db, explain.constData(), -1, &st, nullptr), SQLITE_OK);
        // The value is bound before the first step because SQLite may look at a bound LIKE pattern
        // when it chooses the plan.
        const std::string text = value.typeId() == QMetaType::QString ? *ado::toStoreText(value.toString()) : "";
        if (value.typeId() == QMetaType::QString)
            sqlite3_bind_text(st, 1, text.data(), int(text.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_int(st, 1, value.toInt());
        QStringList steps;
        // Column 3 of EXPLAIN QUERY PLAN is the readable detail of a step.
        while (sqlite3_step(st) == SQLITE_ROW)
            steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        // The statement goes first, since sqlite3_close refuses while one is open. Both go before
        // the comparisons, which may return early.
        sqlite3_finalize(st);
        sqlite3_close(db);
        QCOMPARE(steps.size(), plan.size());
        // Just the end is compared, as the words before it differ between SQLite releases. A step
        // that also read the table would lack COVERING and fail.
        for (int i = 0; i < plan.size(); ++i)
            QVERIFY2(steps[i].endsWith(plan[i]), qPrintable(steps.join("\n")));
    }
};

QTEST_MAIN(TestLexicon)
#include "test_lexicon.moc"
