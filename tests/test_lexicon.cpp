// The lexicon store: found beside the program, never changed, and its prefix search indexed.
#include "core/ado.h"
#include "core/storetext.h"
#include "forms/forms.h"
#include "core/codec.h"
#include "lookup/form1.h"
#include "core/lexicon.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <sqlite3.h>

namespace {

QByteArray digest(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class TestLexicon : public QObject {
    Q_OBJECT
    QString path;

private slots:
    void initTestCase()
    {
        const QString fault = testsupport::buildFixtureLexicon();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        path = testsupport::programFolder() + "/ver3.dll";
    }
    void cleanup() { testsupport::closeAllWindows(); }

    void foundBesideTheProgramWhateverTheCurrentDirectory()
    {
        const QString before = QDir::currentPath();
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
        const QByteArray before = digest(path);
        auto* main = testsupport::openMainWindow();
        forms::setFocus(main->Text1);
        QTest::keyClicks(main->Text1, "ca");
        QTest::keyClick(main->Text1, Qt::Key_Return);        // prefix search
        QTest::keyClick(main->ListView2, Qt::Key_Return);    // meanings
        QTest::mouseClick(main->Command2, Qt::LeftButton);   // pronunciation
        forms::setFocus(main->Text2);
        main->Text2->setText(testsupport::ml(QString::fromUtf8("വലിയ")));
        QTest::keyClick(main->Text2, Qt::Key_Return);        // Malayalam search
        QTest::keyClick(main->ListView1, Qt::Key_Return);    // reverse lookup
        testsupport::closeAllWindows();
        QCOMPARE(digest(path), before);
    }

    void twoQueriesInARow()
    {
        ado::Connection c;
        ado::Recordset rs;
        lexicon::openLexicon(c, rs, forms::appPath());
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

    void englishPrefixSearchUsesItsIndex()
    {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA case_sensitive_like = 1", nullptr, nullptr, nullptr);
        const QByteArray plan = ("EXPLAIN QUERY PLAN " + lexicon::sql::EnglishPrefix).toUtf8();
        sqlite3_stmt* st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(db, plan.constData(), -1, &st, nullptr), SQLITE_OK);
        const std::string pattern = *ado::toStoreText(codec::EncodeWord("CA", "E") + "%");
        sqlite3_bind_text(st, 1, pattern.data(), int(pattern.size()), SQLITE_TRANSIENT);
        QString detail;
        while (sqlite3_step(st) == SQLITE_ROW)
            detail += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))) + "\n";
        sqlite3_finalize(st);
        sqlite3_close(db);
        QVERIFY2(detail.contains("USING INDEX") && detail.contains("ENG2>? AND ENG2<?"), qPrintable(detail));
    }
};

QTEST_MAIN(TestLexicon)
#include "test_lexicon.moc"
