// The main window as a whole: its layout, start-up, tab order, end, and start-up without a lexicon.
#include "core/codec.h"
#include "core/storetext.h"
#include "forms/forms.h"
#include "lookup/form1.h"
#include "movie/movie.h"
#include "testsupport.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using lookup::Form1;

// Drives a real main window with simulated keys and clicks and compares what its controls show.
// The fixture lexicon is built once as ver3.dll in the program's folder; then init() opens a new
// window before each test or data row and cleanup() closes whatever is open. The lexicon file is
// shared by all these tests, so one that replaces it closes the windows first, opens a window on
// the changed file, and ends by closing that and building the fixture again for the tests that
// follow.
class TestForm1 : public QObject {
    Q_OBJECT
    Form1* main = nullptr;

    // Types the word key by key, as a user would, and runs the search with Return. The box is
    // cleared first because typed keys add to what it already holds.
    void searchEnglish(const QString& text)
    {
        forms::setFocus(main->Text1);
        main->Text1->clear();
        QTest::keyClicks(main->Text1, text);
        QTest::keyClick(main->Text1, Qt::Key_Return);
    }
    // Searches for the whole word, which must come out as the first headword listed, and presses
    // Return in the list to fetch its meanings. QCOMPARE leaves its function with a bare return,
    // so helpers that use it must return void.
    void chooseHeadword(const QString& word)
    {
        searchEnglish(word);
        // value(0) gives an empty string when the list is empty, so a search that finds nothing
        // fails the comparison instead of reading past the end.
        QCOMPARE(testsupport::column(main->ListView2, 1).value(0), word);
        QTest::keyClick(main->ListView2, Qt::Key_Return);
    }
    // setText replaces the whole content, so nothing needs clearing first. The word passes through
    // testsupport::ml because box and lists hold the program's own form of Malayalam, not Unicode.
    void searchMalayalam(const QString& unicode)
    {
        forms::setFocus(main->Text2);
        main->Text2->setText(testsupport::ml(unicode));
        QTest::keyClick(main->Text2, Qt::Key_Return);
    }

    // The fixture with entries damaged on purpose, in place of the lexicon: DAB's stored headword
    // ends in a code that decodes to nothing; DAMP has a meaning and a pronunciation that decode past
    // the byte range; DAB and DAMP share the meaning നനവ്. CAB and its meaning are stored as blobs.
    void installDamagedLexicon()
    {
        // The open main window holds a connection to the lexicon, so it has to go before the file
        // is replaced.
        testsupport::closeAllWindows();
        QFile f(QStringLiteral(VOCARA_SOURCE_DIR "/tests/fixtures/lexicon.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString path = testsupport::programFolder() + "/ver3.dll";
        QString errors;
        // The added lines follow the fixture's text directly, so that text must end in a line
        // break. Each line is a kind, a code and a word: code 20 gets DAMP with a meaning and a
        // pronunciation, code 21 gets DAB with the same meaning. These entries are still sound;
        // the statements below damage them.
        QCOMPARE(testsupport::buildLexicon(
                     QString::fromUtf8(f.readAll())
                         + QString::fromUtf8("E\t20\tDAMP\nM\t20\tനനവ്\nP\t20\tഡാമ്പ്\nE\t21\tDAB\nM\t21\tനനവ്\n"),
                     path, &errors),
                 0);
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        // Runs one statement to its end. A word is bound only if the SQL has a parameter, so the
        // same lambda serves the statements without one. SQLITE_DONE is expected from the first
        // step because none of these statements returns rows.
        const auto exec = [db](const QString& sql, const QString& word = {}) {
            sqlite3_stmt* st = nullptr;
            QCOMPARE(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK);
            const std::string text = ado::toStoreText(word).value();
            if (sqlite3_bind_parameter_count(st) > 0)
                sqlite3_bind_text(st, 1, text.data(), int(text.size()), SQLITE_TRANSIENT);
            QCOMPARE(sqlite3_step(st), SQLITE_DONE);
            sqlite3_finalize(st);
        };
        // Only DAB's headword is damaged, so a search for DA meets it while a search for DAM does
        // not. The tests below rely on that difference.
        exec("UPDATE engllish SET ENG2 = ENG2 || char(1) WHERE CODE = 21");
        // DAMP keeps its good meaning and pronunciation from the text above; the damaged ones are
        // further rows under the same code 20. One bad row is thus enough to spoil the whole
        // listing.
        exec("INSERT INTO MALAYALAMs VALUES (20, char(239))");
        exec("INSERT INTO PRONUN VALUES (20, char(239))");
        // The word is encoded as the store holds it and bound as text; the cast keeps its bytes
        // but stores them as a blob. Code 22 is used by no other added entry.
        exec("INSERT INTO engllish VALUES (22, CAST(? AS BLOB))", codec::EncodeWord("CAB", "E"));
        exec("INSERT INTO MALAYALAMs VALUES (22, CAST(? AS BLOB))",
             codec::EncodeWord(testsupport::ml(QString::fromUtf8("ടാക്സി")), "M"));
        sqlite3_close(db);
        main = testsupport::openMainWindow();
        // Opening must not complain: the damage lies in single entries and comes to light only
        // when a lookup reads them.
        QCOMPARE(testsupport::takeMessages(), QStringList());
    }

private slots:
    // Qt Test calls this once before the tests, and a failure here keeps them from running.
    void initTestCase()
    {
        const QString fault = testsupport::buildFixtureLexicon();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Runs before every test function and every data row, so no test sees the text, lists or
    // selection of another.
    void init() { main = testsupport::openMainWindow(); }
    // Runs after a failed test too. The tests that count loaded forms need it, since they expect
    // to start with the main window alone.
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
        // The connection is opened at start-up and stays open, while the recordset is closed until
        // a lookup needs it.
        QVERIFY(main->LexiconConnection.isOpen());
        QCOMPARE(main->LexiconRecordset.State(), int(ado::adStateClosed));
        QVERIFY(main->ShockwaveFlash1->IsPlaying());
        QVERIFY(!main->ShockwaveFlash2->IsPlaying());
        QVERIFY(!main->Command1->isVisible());

        QCOMPARE(main->size(), QSize(792, 573));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // geometry() leaves out the window's frame, so the centre of the inner area may lie
        // somewhat off the screen's; the vertical allowance is wider, as a title bar stands on top
        // only.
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
        // Neighbours may overlap, and the expected values keep that: Frame1 ends at 425 while
        // Frame2 starts at 424, and ListView1 reaches down to 479 (256 + 223) over the top of
        // Label2 at 464. Both frames are also taller than the window's 573 pixels.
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
        // An unknown name must fail here, before the pointer is used.
        QVERIFY(w);
        QCOMPARE(w->geometry(), pixels);
    }

    void captionsAndTips()
    {
        // Captions and tips are compared character by character, so doubled spaces and spaces
        // before commas count.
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

    // Starts from Text1, which has the focus after start-up, and goes once round: the eighth Tab
    // must come back to Text1. The two lists and Command1 are hidden and so must not take a turn.
    void tabOrderPassesOverHiddenControls()
    {
        const QList<QWidget*> expected = {main->Text2,    main->Command5,        main->Command2,        main->Command3,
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
        // Each entry gives a starting control with its neighbours in both directions. With both
        // lists shown, for example, Tab from ListView2 goes to ListView1 and Shift+Tab goes to
        // ShockwaveFlash1.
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
        // Every entry makes two data rows, one for each direction, so the 15 entries give 30 rows.
        // The row name says which lists are shown, so a failure can be placed without looking up
        // the flags.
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
        // The lists are shown directly, without a search, so the order is tested on visibility
        // alone and with empty lists.
        forms::setVisible(main->ListView2, headwords);
        forms::setVisible(main->ListView1, meanings);
        QWidget* from = testsupport::control(main, start);
        forms::setFocus(from);
        QVERIFY(testsupport::focused(from));
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier still
        // set.
        QTest::keyClick(from, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), testsupport::control(main, next));
    }

    void enterOnAButtonIsTheButtonsAlone()
    {
        // Enter and Esc on Command3 click nothing else and open nothing but its own window.
        forms::setFocus(main->Command3);
        QTest::keyClick(main->Command3, Qt::Key_Escape);
        // The count includes the main window: 1 means that Esc opened nothing, and the 2 after
        // Space means the main window and the one that Command3 opens.
        QCOMPARE(forms::loadedForms().size(), 1);
        QTest::keyClick(main->Command3, Qt::Key_Space);
        QCOMPARE(forms::loadedForms().size(), 2);
    }

    void resizingMovesNothing()
    {
        const QRect before = main->Text1->geometry();
        main->resize(1000, 700);
        // Lets any events pending from the resize be handled first, so that a control that did
        // move would be caught.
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
        // Six clicks leave four forms, the main window and one for each button. If the second
        // click opened another window, there would be seven.
        QCOMPARE(forms::loadedForms().size(), 4);
        main->close();
        // Closing the main window must end the program and unload the three side windows with it,
        // although none of them was closed by itself.
        QVERIFY(forms::programEnded());
        QVERIFY(forms::loadedForms().isEmpty());
    }

    // Each kind names a way to spoil the lexicon and the fault the program must report for it.
    // FILE stands in the text because the path is known only at run time.
    void startsWithoutALexicon_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fault"); // FILE for the lexicon's path
        QTest::newRow("missing") << QString("missing") << "FILE does not exist.";
        QTest::newRow("not a database") << QString("text") << "FILE is not a lexicon.";
        QTest::newRow("random bytes") << QString("random") << "FILE is not a lexicon.";
        // The first half of the file still begins as a database does, so it is reported as damaged
        // rather than as no lexicon.
        QTest::newRow("cut short") << QString("cut") << "FILE is damaged.";
        QTest::newRow("a stale journal beside it")
            << QString("journal")
            << "FILE is in use by another program, or one stopped while changing it (ver3.dll-journal lies beside it).";
    }

    void startsWithoutALexicon()
    {
        QFETCH(QString, kind);
        QFETCH(QString, fault);
        testsupport::closeAllWindows();
        const QString path = testsupport::programFolder() + "/ver3.dll";
        // The good lexicon is read before it is spoiled, since two kinds are made from it: the cut
        // one is its first half, and the random one is its 64-byte hash repeated 128 times, 8192
        // bytes that come out the same for the same lexicon.
        QByteArray lexicon;
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            lexicon = f.readAll();
        }
        using testsupport::writeFile;
        if (kind == "missing")
            QVERIFY(QFile::remove(path));
        else if (kind == "text")
            writeFile(path, QByteArray(4096, 'x'));
        else if (kind == "random")
            writeFile(path, QCryptographicHash::hash(lexicon, QCryptographicHash::Sha512).repeated(128));
        else if (kind == "cut")
            writeFile(path, lexicon.left(lexicon.size() / 2));
        else if (kind == "journal") // as a program leaves it that stopped in the middle of a change
            writeFile(path + "-journal", QByteArray::fromHex("d9d505f920a163d7") + QByteArray(504, '\0'));
        fault.replace("FILE", path);

        main = testsupport::openMainWindow();
        QVERIFY(main->isVisible());
        QStringList shown = testsupport::takeMessages();
        // The window opens all the same, with exactly one message, whose second paragraph is the
        // fault.
        QCOMPARE(shown, QStringList{"The lexicon cannot be opened.\n\n" + fault});

        // Each search then says that the lexicon is not available, and nothing else happens.
        forms::setFocus(main->Text1);
        QTest::keyClicks(main->Text1, "cat");
        QTest::keyClick(main->Text1, Qt::Key_Return);
        shown = testsupport::takeMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown, QStringList{"The lexicon is not available.\n\n" + fault});
        QVERIFY(!main->ListView2->isVisible());
        // SQLite by default creates a file that it is asked to open and does not find, so a
        // missing lexicon must still be missing after start-up and a search.
        QCOMPARE(QFile::exists(path), kind != "missing"); // no empty lexicon was made

        testsupport::closeAllWindows();
        // A journal left here would make the next start report the lexicon as in use. For the
        // other kinds there is nothing to remove, and the result is ignored.
        QFile::remove(path + "-journal");
        QCOMPARE(testsupport::buildFixtureLexicon(), QString());
    }

    void aDamagedEntryLeavesTheListsAsTheyWere_data()
    {
        // The lookup selects the steps in the test, and the headline is the part of the message
        // that differs between them.
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QString>("headline");
        QTest::newRow("English search") << QString("English") << "the headwords that begin with \"DA\"";
        QTest::newRow("meanings") << QString("meanings") << "the meanings of \"DAMP\"";
        QTest::newRow("pronunciation") << QString("pronunciation") << "the pronunciation of \"DAMP\"";
        QTest::newRow("reverse lookup") << "reverse" << QString::fromUtf8("the English headwords for \"നനവ്\"");
    }

    void aDamagedEntryLeavesTheListsAsTheyWere()
    {
        QFETCH(QString, lookup);
        QFETCH(QString, headline);
        installDamagedLexicon();
        // Both lists hold something first.
        chooseHeadword("CAT");
        // This search replaces the headwords only, so ListView1 still holds the meanings that
        // choosing CAT put there. These two contents are what a failed lookup must leave alone.
        searchEnglish("CAR");
        const QStringList english = testsupport::column(main->ListView2, 1);
        const QStringList malayalam = testsupport::column(main->ListView1, 0);
        QCOMPARE(english, QStringList({"CAR", "CARD", "CART"}));
        QCOMPARE(malayalam.size(), 3);
        // Drops whatever was shown so far, so that the count below covers the failing lookup
        // alone.
        testsupport::takeMessages();

        QWidget* back = main->Text1;
        if (lookup == "English") {
            // DA begins both DAMP and DAB, and DAB's headword cannot be decoded, so the whole
            // search fails.
            searchEnglish("DA");
        } else if (lookup == "meanings") {
            // DAM leaves DAB out, so the search succeeds and lists DAMP; it is Return on that row
            // that meets the damaged meaning.
            searchEnglish("DAM");
            QTest::keyClick(main->ListView2, Qt::Key_Return);
        } else if (lookup == "pronunciation") {
            // The code is set by hand because choosing DAMP in the list would already fail at its
            // meanings, before the pronunciation was asked for.
            main->SelectedCode = 20; // DAMP chosen, its meanings not listed
            main->Text1->setText("DAMP");
            QTest::mouseClick(main->Command2, Qt::LeftButton);
        } else {
            searchMalayalam(QString::fromUtf8("നനവ്"));
            QCOMPARE(testsupport::column(main->ListView1, 1), QStringList({"20"})); // both rows fold into one
            // The row shows code 20, whose headword is sound. The failure comes from DAB, code 21,
            // so the lookup must go by the meaning and find every headword that shares it.
            QTest::keyClick(main->ListView1, Qt::Key_Return);
            // The reverse lookup starts in ListView1 and the focus stays there; in the other three
            // cases it must end in Text1, even when Return was pressed in ListView2.
            back = main->ListView1;
        }
        const QStringList shown = testsupport::takeMessages();
        QCOMPARE(shown.size(), 1);
        const QStringList lines = shown[0].split('\n');
        // The message is two lines: what could not be listed, then the decoder's own reason.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], "The lexicon holds a damaged entry, so " + headline + " cannot be listed.");
        QVERIFY2(lines[1].startsWith("cannot decode"), qPrintable(lines[1]));
        // In the meanings case the search for DAM had already succeeded and replaced the
        // headwords, so DAMP is what must remain. In the other cases the CAR list stays.
        QCOMPARE(testsupport::column(main->ListView2, 1), lookup == "meanings" ? QStringList{"DAMP"} : english);
        // In the reverse case the Malayalam search itself filled ListView1 anew, so the earlier
        // meanings are not expected there.
        if (lookup != "reverse")
            QCOMPARE(testsupport::column(main->ListView1, 0), malayalam);
        QVERIFY(testsupport::focused(back));
        QVERIFY(back->isVisible());

        // Whatever else the lexicon holds still answers.
        searchEnglish("DAM");
        QCOMPARE(testsupport::column(main->ListView2, 1), QStringList({"DAMP"}));
        testsupport::closeAllWindows();
        QCOMPARE(testsupport::buildFixtureLexicon(), QString());
    }

    void wordsStoredAsBlobsAreReadLikeAnyOther()
    {
        installDamagedLexicon();
        searchEnglish("CA");
        // CAB comes last, not in its place in the alphabet: the entry was added after all the
        // others.
        QCOMPARE(testsupport::column(main->ListView2, 1), QStringList({"CA", "CAR", "CARD", "CART", "CAT", "CAB"}));
        // ListItems counts from 1, so 6 is CAB, the last of the six rows.
        main->ListView2->ListItems()(6).setSelected(true);
        QTest::keyClick(main->ListView2, Qt::Key_Return);
        QCOMPARE(testsupport::column(main->ListView1, 0), QStringList{testsupport::ml(QString::fromUtf8("ടാക്സി"))});
        QCOMPARE(testsupport::takeMessages(), QStringList());
        testsupport::closeAllWindows();
        QCOMPARE(testsupport::buildFixtureLexicon(), QString());
    }

    // The program finds its lexicon in its own folder, whatever the folder's name holds. The test runs
    // a copy of itself from such a folder, where the copy's own start builds the fixture lexicon.
    void startsInAFolderWhoseNameHoldsASemicolon_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("dict;v2") << "dict;v2";
        // Were the path cut at the semicolon, the program would come upon the file "decoy" in the
        // parent folder. In the row above, nothing stands at the shortened path.
        QTest::newRow("decoy;x") << "decoy;x"; // beside a file "decoy", which is no lexicon of ours
    }

    // Plays two parts. The outer run makes the folder, copies the test program into it and starts
    // the copy for this same data row; the copy sees that its folder bears the row's name and
    // takes the first branch. That check also keeps the copy from starting further copies.
    void startsInAFolderWhoseNameHoldsASemicolon()
    {
        QFETCH(QString, folder);
        if (QFileInfo(testsupport::programFolder()).fileName() == folder) {
            // The copy: its own lexicon is open, and it answers.
            QCOMPARE(testsupport::takeMessages(), QStringList());
            // The connection must name the full path, semicolon included. The search after it
            // confirms the content: the five words come from the fixture, and the decoy holds only
            // DECOY.
            QCOMPARE(main->LexiconConnection.file(), testsupport::programFolder() + "/ver3.dll");
            searchEnglish("CA");
            QCOMPARE(testsupport::column(main->ListView2, 1), QStringList({"CA", "CAR", "CARD", "CART", "CAT"}));
            return;
        }
        // The folder is deleted with everything in it when this object goes out of scope, after
        // the copy has ended.
        QTemporaryDir parent;
        const QString home = parent.filePath(folder);
        QVERIFY(QDir().mkpath(home));
        const QString copy = home + "/" + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        QCOMPARE(testsupport::buildLexicon("E\t1\tDECOY\n", parent.filePath("decoy")), 0);
        QProcess run;
        // Joins the copy's error output to its standard output, so that readAll() below shows both
        // if the copy fails.
        run.setProcessChannelMode(QProcess::MergedChannels);
        // Qt Test takes "function:row" as an argument and runs that one row; initTestCase() still
        // runs first and builds the lexicon beside the copy.
        run.start(copy, {QStringLiteral("startsInAFolderWhoseNameHoldsASemicolon:") + folder});
        QVERIFY(run.waitForFinished(120000));
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, run.readAll().constData());
    }

    // A sound database with one of the needed tables is still refused, and the message names a
    // table that it lacks.
    void aDatabaseWithoutTheTablesIsNoLexicon()
    {
        testsupport::closeAllWindows();
        const QString path = testsupport::programFolder() + "/ver3.dll";
        // sqlite3_open would otherwise open the fixture with all its tables; with the file gone it
        // makes a new, empty database.
        QFile::remove(path);
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_exec(db, "CREATE TABLE engllish(CODE INTEGER, ENG2 TEXT)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        main = testsupport::openMainWindow();
        QCOMPARE(testsupport::takeMessages(), QStringList{"The lexicon cannot be opened.\n\n" + path
                                                          + " is not a lexicon (it has no table MALAYALAMs)."});
        testsupport::closeAllWindows();
        QCOMPARE(testsupport::buildFixtureLexicon(), QString());
    }
};

// Supplies main() with a QApplication and hands the command line to Qt Test, which is how the copy
// started above is told which row to run.
QTEST_MAIN(TestForm1)
#include "test_form1.moc"
