// The main window as a whole: its layout, start-up, tab order, end, and start-up without a lexicon.
#include "forms/forms.h"
#include "lookup/form1.h"
#include "movie/movie.h"
#include "testsupport.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <sqlite3.h>

using lookup::Form1;

class TestForm1 : public QObject {
    Q_OBJECT
    Form1* main = nullptr;

private slots:
    void initTestCase()
    {
        const QString fault = testsupport::buildFixtureLexicon();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void init() { main = testsupport::openMainWindow(); }
    void cleanup() { testsupport::closeAllWindows(); }

    void startsReady()
    {
        QVERIFY(testsupport::takeMessages().isEmpty());
        QCOMPARE(main->windowTitle(), QString("Veltrana-English Malayalam Vocara Ver- 3.0"));
        QCOMPARE(main->objectName(), QString("Form1"));
        QVERIFY(main->Text1->text().isEmpty());
        QVERIFY(main->Text2->text().isEmpty());
        QVERIFY(!main->ListView1->isVisible() && !main->ListView2->isVisible());
        QCOMPARE(main->ListView1->ListItems().Count(), 0);
        QCOMPARE(main->ListView2->ListItems().Count(), 0);
        QVERIFY(testsupport::focused(main->Text1));
        QCOMPARE(main->SelectedCode, 0);
        QVERIFY(main->LexiconConnection.isOpen());
        QCOMPARE(main->LexiconRecordset.State(), int(ado::adStateClosed));
        QVERIFY(main->ShockwaveFlash1->IsPlaying());
        QVERIFY(!main->ShockwaveFlash2->IsPlaying());
        QVERIFY(!main->Command1->isVisible());

        QCOMPARE(main->size(), QSize(792, 573));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(qAbs(main->geometry().center().x() - screen.center().x()) <= 20);
        QVERIFY(qAbs(main->geometry().center().y() - screen.center().y()) <= 40);
        QVERIFY(!(main->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(main->windowFlags() & Qt::WindowMinimizeButtonHint);
    }

    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("pixels");
        // Twips over 15, relative to each control's pane.
        QTest::newRow("Frame1") << "Frame1" << QRect(0, 0, 425, 608);
        QTest::newRow("Frame2") << "Frame2" << QRect(424, 0, 407, 577);
        QTest::newRow("Label1") << "Label1" << QRect(8, 8, 353, 17);
        QTest::newRow("Text1") << "Text1" << QRect(8, 24, 400, 21);
        QTest::newRow("ListView2") << "ListView2" << QRect(8, 48, 400, 207);
        QTest::newRow("ListView1") << "ListView1" << QRect(8, 256, 400, 223);
        QTest::newRow("Label2") << "Label2" << QRect(8, 464, 377, 17);
        QTest::newRow("Text2") << "Text2" << QRect(8, 480, 400, 21);
        QTest::newRow("Command5") << "Command5" << QRect(8, 512, 100, 25);
        QTest::newRow("Command2") << "Command2" << QRect(104, 512, 137, 25);
        QTest::newRow("Command3") << "Command3" << QRect(240, 512, 81, 25);
        QTest::newRow("Command6") << "Command6" << QRect(320, 512, 89, 25);
        QTest::newRow("Image1") << "Image1" << QRect(-8, -16, 433, 608);
        QTest::newRow("ShockwaveFlash1") << "ShockwaveFlash1" << QRect(-8, -16, 377, 273);
        QTest::newRow("ShockwaveFlash2") << "ShockwaveFlash2" << QRect(0, 256, 369, 297);
    }

    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, pixels);
        QWidget* w = testsupport::control(main, name);
        QVERIFY(w);
        QCOMPARE(w->geometry(), pixels);
    }

    void captionsAndTips()
    {
        QCOMPARE(main->Label1->text(), QString("Type English word and press 'Enter' Key (Press 'Esc' to clear)"));
        QCOMPARE(main->Label2->text(), QString("Type Malayalam word  and press 'Enter' Key (Press 'Esc' to clear)"));
        QCOMPARE(main->Text1->toolTip(), QString("Type a word to search and Press Enter ,  ESC : Clear"));
        QCOMPARE(main->Text2->toolTip(), QString("Press 'Enter'  key or  double click your mouse.."));
        QCOMPARE(main->Command2->toolTip(), QString("To Show:Press after meaning displayed"));
        QCOMPARE(main->ListView2->toolTip(), QString("Select one and press enter or  double click your mouse"));
        QCOMPARE(main->Command1->text(), QString("Idioms and Phrases"));
        QVERIFY(main->Command5->text().isEmpty());
        QCOMPARE(main->Text2->font().pointSizeF(), 12.0);
        QVERIFY(main->Text2->font().bold());
    }

    void tabOrderPassesOverHiddenControls()
    {
        const QList<QWidget*> expected = {main->Text2, main->Command5, main->Command2, main->Command3,
                                          main->Command6, main->ShockwaveFlash1, main->ShockwaveFlash2, main->Text1};
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void tabOrderWithTheListsShown_data()
    {
        QTest::addColumn<bool>("headwords"); // ListView2 shown
        QTest::addColumn<bool>("meanings");  // ListView1 shown
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("back"); // Shift+Tab
        QTest::addColumn<QString>("next");
        const struct {
            bool headwords, meanings;
            const char *start, *next, *previous;
        } rows[] = {
            {false, false, "Command6", "ShockwaveFlash1", "Command3"},
            {false, false, "ShockwaveFlash1", "ShockwaveFlash2", "Command6"},
            {false, false, "ShockwaveFlash2", "Text1", "ShockwaveFlash1"},
            {false, false, "Text1", "Text2", "ShockwaveFlash2"},
            {true, false, "Command6", "ShockwaveFlash1", "Command3"},
            {true, false, "ShockwaveFlash1", "ListView2", "Command6"},
            {true, false, "ListView2", "ShockwaveFlash2", "ShockwaveFlash1"},
            {true, false, "ShockwaveFlash2", "Text1", "ListView2"},
            {false, true, "ShockwaveFlash1", "ListView1", "Command6"},
            {false, true, "ListView1", "ShockwaveFlash2", "ShockwaveFlash1"},
            {false, true, "ShockwaveFlash2", "Text1", "ListView1"},
            {true, true, "ShockwaveFlash1", "ListView2", "Command6"},
            {true, true, "ListView2", "ListView1", "ShockwaveFlash1"},
            {true, true, "ListView1", "ShockwaveFlash2", "ListView2"},
            {true, true, "ShockwaveFlash2", "Text1", "ListView1"},
        };
        for (const auto& r : rows) {
            const char* shown = r.headwords && r.meanings ? "both lists"
                              : r.headwords               ? "ListView2"
                              : r.meanings                ? "ListView1"
                                                          : "no list";
            QTest::addRow("%s, Tab from %s", shown, r.start) << r.headwords << r.meanings << r.start << false << r.next;
            QTest::addRow("%s, Shift+Tab from %s", shown, r.start)
                << r.headwords << r.meanings << r.start << true << r.previous;
        }
    }
    void tabOrderWithTheListsShown()
    {
        QFETCH(bool, headwords);
        QFETCH(bool, meanings);
        QFETCH(QString, start);
        QFETCH(bool, back);
        QFETCH(QString, next);
        forms::setVisible(main->ListView2, headwords);
        forms::setVisible(main->ListView1, meanings);
        QWidget* from = testsupport::control(main, start);
        forms::setFocus(from);
        QVERIFY(testsupport::focused(from));
        QTest::keyClick(from, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), testsupport::control(main, next));
    }

    void enterOnAButtonIsTheButtonsAlone()
    {
        // Enter and Esc on Command3 click nothing else and open nothing but its own window.
        forms::setFocus(main->Command3);
        QTest::keyClick(main->Command3, Qt::Key_Escape);
        QCOMPARE(forms::loadedForms().size(), 1);
        QTest::keyClick(main->Command3, Qt::Key_Space);
        QCOMPARE(forms::loadedForms().size(), 2);
    }

    void resizingMovesNothing()
    {
        const QRect before = main->Text1->geometry();
        main->resize(1000, 700);
        QCoreApplication::processEvents();
        QCOMPARE(main->Text1->geometry(), before);
        QCOMPARE(main->Frame1->geometry(), QRect(0, 0, 425, 608));
    }

    void sideWindowsOpenOnceAndCloseWithTheProgram()
    {
        QTest::mouseClick(main->Command5, Qt::LeftButton);
        QTest::mouseClick(main->Command5, Qt::LeftButton);
        QTest::mouseClick(main->Command3, Qt::LeftButton);
        QTest::mouseClick(main->Command3, Qt::LeftButton);
        QTest::mouseClick(main->Command6, Qt::LeftButton);
        QTest::mouseClick(main->Command6, Qt::LeftButton);
        QCOMPARE(forms::loadedForms().size(), 4);
        main->close();
        QVERIFY(forms::programEnded());
        QVERIFY(forms::loadedForms().isEmpty());
    }

    void startsWithoutALexicon_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fault");
        QTest::newRow("missing") << QByteArray() << "does not exist";
        QTest::newRow("not a database") << QByteArray(4096, 'x') << "not a database";
    }

    void startsWithoutALexicon()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fault);
        testsupport::closeAllWindows();
        const QString path = testsupport::programFolder() + "/ver3.dll";
        QFile::remove(path);
        if (!bytes.isEmpty()) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
        }
        main = testsupport::openMainWindow();
        QVERIFY(main->isVisible());
        QStringList shown = testsupport::takeMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains(path) && shown[0].contains(fault), qPrintable(shown[0]));

        // Each search then says that the lexicon is not available, and nothing else happens.
        forms::setFocus(main->Text1);
        QTest::keyClicks(main->Text1, "cat");
        QTest::keyClick(main->Text1, Qt::Key_Return);
        shown = testsupport::takeMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].startsWith("The lexicon is not available."));
        QVERIFY(!main->ListView2->isVisible());
        QCOMPARE(QFile::exists(path), !bytes.isEmpty()); // no empty lexicon was made

        testsupport::closeAllWindows();
        QCOMPARE(testsupport::buildFixtureLexicon(), QString());
    }

    void aDatabaseWithoutTheTablesIsNoLexicon()
    {
        testsupport::closeAllWindows();
        const QString path = testsupport::programFolder() + "/ver3.dll";
        QFile::remove(path);
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_exec(db, "CREATE TABLE engllish(CODE INTEGER, ENG2 TEXT)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        main = testsupport::openMainWindow();
        const QStringList shown = testsupport::takeMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains(path) && shown[0].contains("MALAYALAMs"), qPrintable(shown[0]));
        testsupport::closeAllWindows();
        QCOMPARE(testsupport::buildFixtureLexicon(), QString());
    }
};

QTEST_MAIN(TestForm1)
#include "test_form1.moc"
