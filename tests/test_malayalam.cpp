// The Malayalam side of the main window: the Malayalam search, its list, and the lookup back to
// English headwords; then the whole road both ways.
#include "core/ansi.h"
#include "forms/forms.h"
#include "keypad/frmlanguage.h"
#include "listview/listview.h"
#include "lookup/form1.h"
#include "testsupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using lookup::Form1;
using testsupport::ml;

namespace {

// Text2 and the lists hold the codes that ml makes from Unicode Malayalam, so expected values and
// ready-made searches go through here. Where a test needs Unicode as a user would type or paste
// it, it uses a bare QString::fromUtf8 instead; mixing the two up makes a comparison fail although
// both look like the same word in the source.
QString u(const char* utf8)
{
    return ml(QString::fromUtf8(utf8));
}

using testsupport::Arrival;
using testsupport::characters;

} // namespace

// The lexicon is built once for the whole run, while init and cleanup run around every test
// function and every data row. So a test may leave lists filled, focus moved or the keypad open,
// but it can rely on nothing an earlier test did in the window.
class TestMalayalam : public QObject {
    Q_OBJECT
    Form1* main = nullptr;

    // setText replaces whatever the box held, so a second search in the same test starts from its
    // own word alone. The replacement also sets off Text2's change reaction, which empties Text1;
    // a test that wants text in Text1 after this point has to put it there again.
    void searchMalayalam(const QString& codes)
    {
        forms::setFocus(main->Text2);
        main->Text2->setText(codes);
        QTest::keyClick(main->Text2, Qt::Key_Return);
    }
    // The keys go into the box one by one and add to what it holds, so call this while Text1 is
    // empty. Lower case is deliberate input: "big" has to find the headword BIG.
    void searchEnglish(const QString& text)
    {
        forms::setFocus(main->Text1);
        QTest::keyClicks(main->Text1, text);
        QTest::keyClick(main->Text1, Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        // An empty text means the lexicon was built. On a fault QVERIFY2 fails this function, and
        // Qt Test then runs none of the tests, which would all search a lexicon that is not there.
        const QString fault = testsupport::buildFixtureLexicon();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    void init() { main = testsupport::openMainWindow(); }
    void cleanup() { testsupport::closeAllWindows(); }

    // An English search comes first so that ListView2 holds three rows. The Malayalam search must
    // fill ListView1 without touching them, and without bringing the English list back on screen.
    void searchWithResults()
    {
        searchEnglish("car");
        QTest::keyClick(main->ListView2, Qt::Key_Escape);
        main->Text1->setText("KEPT?");
        // Two blanks before and one behind the word: the search has to find വീട് in spite of them,
        // while the box goes on showing exactly what was entered.
        const QString word = u("  ") + u("വീട്") + u(" ");
        searchMalayalam(word);
        QVERIFY(testsupport::takeMessages().isEmpty());
        QVERIFY(main->Text1->text().isEmpty());
        QCOMPARE(main->Text2->text(), word); // blanks kept in the box
        QVERIFY(main->ListView1->isVisible());
        QVERIFY(testsupport::focused(main->ListView1));
        // The pointer must be back at 0 however a search ends. The tests for no result and for an
        // invalid pattern check the same, so an early exit that skips the reset is caught.
        QCOMPARE(forms::mousePointer(), 0);
        QCOMPARE(testsupport::column(main->ListView1, 0), QStringList({u("വീട്")}));
        QCOMPARE(testsupport::column(main->ListView1, 1), QStringList({"9"}));
        QCOMPARE(main->ListView2->ListItems().Count(), 3); // the English list as it was
        QVERIFY(!main->ListView2->isVisible());
    }

    // Three headwords have this meaning: BIG with code 6, LARGE with 7 and HUGE with 8. The search
    // folds them into one item that carries 6, yet Enter on that item still finds all three, as
    // reverseLookupFromASearchResult shows, so the lookup has to go by the word and not by the
    // code beside it.
    void rowsWithTheSameWordFoldIntoOneItem()
    {
        searchMalayalam(u("വലിയ"));
        QCOMPARE(testsupport::column(main->ListView1, 0), QStringList({u("വലിയ")}));
        QCOMPARE(testsupport::column(main->ListView1, 1), QStringList({"6"})); // the first row's code
    }

    // QString() compares equal to an empty string, so this asks for a blank sub-item and accepts
    // no substitute such as "0". The row itself must still be listed despite its missing code.
    void aNullEntryCodeGivesAnEmptySubItem()
    {
        searchMalayalam(u("അജ്ഞാതം"));
        QCOMPARE(testsupport::column(main->ListView1, 0), QStringList({u("അജ്ഞാതം")}));
        QCOMPARE(testsupport::column(main->ListView1, 1), QStringList({QString()}));
    }

    // After a search without result the focus goes to Text1, whose got-focus reaction empties
    // Text2. An invalid pattern ends differently: it leaves the focus in Text2, so the two
    // outcomes cannot share one ending.
    void noResult()
    {
        main->Text1->setText("CAT");
        searchMalayalam(u("കുതിര"));
        QCOMPARE(testsupport::takeMessages(), QStringList({"Searched word or pattern not found !"}));
        QVERIFY(main->Text1->text().isEmpty());
        QVERIFY(main->Text2->text().isEmpty());
        QVERIFY(testsupport::focused(main->Text1));
        QVERIFY(!main->ListView1->isVisible());
        QCOMPARE(main->ListView1->ListItems().Count(), 0);
        QCOMPARE(forms::mousePointer(), 0);
    }

    void enterOrDoubleClickOnABlankBoxDoesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("empty, Enter") << "" << false;
        QTest::newRow("blanks, Enter") << "   " << false;
        QTest::newRow("blanks, double click") << "   " << true;
    }
    // CAT in Text1 serves as a marker. A change of Text2 would wipe it, so finding it intact
    // afterwards shows that Enter or the double click neither rewrote the blanks nor reached the
    // code that clears the boxes.
    void enterOrDoubleClickOnABlankBoxDoesNothing()
    {
        QFETCH(QString, text);
        QFETCH(bool, doubleClick);
        main->Text1->setText("CAT");
        forms::setFocus(main->Text2);
        main->Text2->setText(text);
        main->Text1->setText("CAT"); // the change above emptied it
        if (doubleClick)
            QTest::mouseDClick(main->Text2, Qt::LeftButton);
        else
            QTest::keyClick(main->Text2, Qt::Key_Return);
        QCOMPARE(main->Text1->text(), QString("CAT"));
        QVERIFY(testsupport::focused(main->Text2));
        QVERIFY(testsupport::takeMessages().isEmpty());
        QCOMPARE(main->LexiconRecordset.State(), int(ado::adStateClosed));
    }

    // mouseDClick without a position hits the middle of the box. QLineEdit answers a double click
    // by selecting a word, and the search has to run in addition to that.
    void doubleClickSearchesAsEnterDoes()
    {
        forms::setFocus(main->Text2);
        main->Text2->setText(u("വീട്"));
        QTest::mouseDClick(main->Text2, Qt::LeftButton);
        QCOMPARE(testsupport::column(main->ListView1, 1), QStringList({"9"}));
        QVERIFY(testsupport::focused(main->ListView1));
    }

    // Encoding takes 17 off each Malayalam code, so code 1 would become -16, which no stored
    // character can have. The first search leaves one item in ListView1, and Tab hides the list;
    // the failing search must then stop before it clears that item, shows the list or leaves a
    // recordset open.
    void aWordTheCodecCannotEncodeIsAnInvalidPattern()
    {
        searchMalayalam(u("വലിയ"));
        QTest::keyClick(main->ListView1, Qt::Key_Tab); // the list hides itself
        searchMalayalam(u("വലിയ") + QChar(0x01));      // a code below the Malayalam offset
        // The size is compared first because QCOMPARE leaves the function on a mismatch; otherwise
        // the [0] below would index an empty list when no message came.
        QCOMPARE(testsupport::shownMessages().size(), 1);
        QCOMPARE(testsupport::shownMessages()[0].title, QString("Vocara"));
        QCOMPARE(testsupport::shownMessages()[0].icon, forms::MsgIcon::None);
        QCOMPARE(testsupport::takeMessages(), QStringList({"Invalid pattern"}));
        QVERIFY(main->Text1->text().isEmpty());
        QVERIFY(main->Text2->text().isEmpty());
        QVERIFY(testsupport::focused(main->Text2));
        QCOMPARE(forms::mousePointer(), 0);
        QCOMPARE(main->ListView1->ListItems().Count(), 1); // the earlier items
        QVERIFY(!main->ListView1->isVisible());
        QCOMPARE(main->LexiconRecordset.State(), int(ado::adStateClosed));
    }

    // Each way of arrival gets three rows. In the third the box already holds the code of വ, and
    // mid(1) cuts that letter off the Unicode word, so the piece begins with the vowel sign
    // U+0D40. The conversion therefore has to join a sign to a consonant that is present only as a
    // code.
    void unicodeMalayalamIsSearchedAsItsCodes_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("before"); // codes in the box already
        QTest::addColumn<QStringList>("pieces");
        const QString house = QString::fromUtf8("വീട്");
        for (const auto& w : testsupport::arrivals) {
            QTest::addRow("by %s, a character at a time", w.name) << int(w.how) << QString() << characters(house);
            QTest::addRow("by %s, the word at once", w.name) << int(w.how) << QString() << QStringList({house});
            QTest::addRow("by %s after codes", w.name) << int(w.how) << u("വ") << QStringList({house.mid(1)});
        }
    }
    void unicodeMalayalamIsSearchedAsItsCodes()
    {
        QFETCH(int, how);
        QFETCH(QString, before);
        QFETCH(QStringList, pieces);
        forms::setFocus(main->Text2);
        main->Text2->setText(before);
        // The spy starts after the text from before is set, so that change is not counted. One
        // signal per piece is then required: putting the Unicode in first and swapping it for
        // codes in a second step would give two, and would run the change reaction twice.
        QSignalSpy changes(main->Text2, &QLineEdit::textChanged);
        for (const QString& piece : pieces) {
            // Text1 is filled again for each piece, since the reaction to the previous one has
            // emptied it. Without this a later piece that set off no reaction would go unnoticed.
            main->Text1->setText("CAT");
            testsupport::enterText(main->Text2, Arrival(how), piece);
            QVERIFY(main->Text1->text().isEmpty()); // the change reaction ran
        }
        QCOMPARE(changes.size(), pieces.size());
        QCOMPARE(main->Text2->text(), u("വീട്"));
        // The caret must stand behind the converted text. If a conversion left it elsewhere, the
        // next typed character would land inside the word.
        QCOMPARE(main->Text2->cursorPosition(), main->Text2->text().size());
        // Equal codes do not prove a readable box, so the box's own font is asked for a glyph for
        // each of them.
        for (QChar c : main->Text2->text())
            QVERIFY(QFontMetrics(main->Text2->font()).inFontUcs4(c.unicode()));
        QTest::keyClick(main->Text2, Qt::Key_Return);
        QVERIFY(testsupport::takeMessages().isEmpty());
        QCOMPARE(testsupport::column(main->ListView1, 0), QStringList({u("വീട്")}));
        QCOMPARE(testsupport::column(main->ListView1, 1), QStringList({"9"}));
    }

    void unicodeThatIsNotMalayalamIsAnInvalidPattern_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("typed") << int(Arrival::Key);
        QTest::newRow("pasted") << int(Arrival::Paste);
    }
    // Conversion goes as far as it can: വീട turns into codes and the remainder stays as it came.
    // Mixed text like this can still be sent off, and it is Enter, not the typing or pasting, that
    // reports the pattern and empties the box.
    void unicodeThatIsNotMalayalamIsAnInvalidPattern()
    {
        QFETCH(int, how);
        forms::setFocus(main->Text2);
        testsupport::enterText(main->Text2, Arrival(how), QString::fromUtf8("വീട் வீடு"));
        QCOMPARE(main->Text2->text(), u("വീട") + QString::fromUtf8("் வீடு"));
        QTest::keyClick(main->Text2, Qt::Key_Return);
        QCOMPARE(testsupport::takeMessages(), QStringList({"Invalid pattern"}));
        QVERIFY(main->Text2->text().isEmpty());
        QVERIFY(testsupport::focused(main->Text2));
    }

    // The two cases put the character without a code at either end. After ready codes, ൿ must not
    // disturb them; in front, the digit ൧ must not keep the letters typed after it from becoming
    // codes, so ൧വീട് is expected as the digit followed by the codes of വീട്.
    void malayalamWithoutACodeShowsAndIsAnInvalidPattern_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("before"); // codes in the box already
        QTest::addColumn<QString>("typed");  // a character at a time
        QTest::addColumn<QString>("shown");
        const QString house = u("വീട്");
        for (const auto& w : testsupport::arrivals) {
            QTest::addRow("chillu k after codes, by %s", w.name)
                << int(w.how) << house << QString::fromUtf8("ൿ") << house + QString::fromUtf8("ൿ");
            QTest::addRow("a digit, then a word, by %s", w.name)
                << int(w.how) << QString() << QString::fromUtf8("൧വീട്") << QString::fromUtf8("൧") + house;
        }
    }
    void malayalamWithoutACodeShowsAndIsAnInvalidPattern()
    {
        QFETCH(int, how);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        forms::setFocus(main->Text2);
        main->Text2->setText(before);
        for (const QString& c : characters(typed))
            testsupport::enterText(main->Text2, Arrival(how), c);
        QCOMPARE(main->Text2->text(), shown); // nothing dropped or replaced
        QCOMPARE(main->Text2->cursorPosition(), shown.size());
        // The text now mixes codes with plain Unicode Malayalam, and both kinds need a glyph. The
        // missing ones are joined into the failure text, so a failing run names them.
        const QStringList missing = testsupport::missingGlyphs(main->Text2);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
        QTest::keyClick(main->Text2, Qt::Key_Return);
        QCOMPARE(testsupport::takeMessages(), QStringList({"Invalid pattern"}));
        QVERIFY(main->Text2->text().isEmpty());
        QVERIFY(testsupport::focused(main->Text2));
    }

    // Focusing Text1 empties Text2, and a change of Text2 empties Text1. With Text2 already empty
    // there is no change to react to, so CAT survives the first Esc; in the second half Text2
    // holds a word, and both boxes end up empty.
    void escInTheMalayalamBox()
    {
        main->Text1->setText("CAT");
        forms::setFocus(main->Text2);
        QTest::keyClick(main->Text2, Qt::Key_Escape); // empty box: the English box keeps its text
        QVERIFY(testsupport::focused(main->Text1));
        QCOMPARE(main->Text1->text(), QString("CAT"));

        forms::setFocus(main->Text2);
        main->Text2->setText(u("വീട്"));
        // Setting Text2 has just wiped Text1, so CAT goes in again; otherwise the check below
        // would pass without Esc doing anything.
        main->Text1->setText("CAT");
        // Shift is held to show that the modifier makes no difference to Esc.
        QTest::keyClick(main->Text2, Qt::Key_Escape, Qt::ShiftModifier);
        QVERIFY(testsupport::focused(main->Text1));
        QVERIFY(main->Text1->text().isEmpty());
        QVERIFY(main->Text2->text().isEmpty());
    }

    // A single real keystroke is enough, with no Enter. Other tests reach the same reaction
    // through setText or through the ways of entering text in testsupport.
    void everyChangeEmptiesTheEnglishBox()
    {
        main->Text1->setText("CAT");
        forms::setFocus(main->Text2);
        QTest::keyClicks(main->Text2, "I");
        QVERIFY(main->Text1->text().isEmpty());
    }

    void theCaretGoesBehindTheWordOnFocus()
    {
        main->Text2->setText(u("വീട്"));
        forms::setFocus(main->Text1); // empties it
        main->Text2->setText(u("വീട്"));
        forms::setFocus(main->Text2);
        QCOMPARE(main->Text2->cursorPosition(), int(main->Text2->text().size()));
        QVERIFY(!main->Text2->hasSelectedText());
        forms::setFocus(main->Text1);
        main->Text2->setText(u("പൂച്ച"));
        forms::setFocus(main->Command5);
        // QLineEdit selects its whole text when the focus arrives by Tab or Backtab, unlike focus
        // set from code. The got-focus reaction has to undo that, or the next typed key would
        // replace the word instead of adding to it.
        QTest::keyClick(main->Command5, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), main->Text2);
        QCOMPARE(main->Text2->cursorPosition(), int(main->Text2->text().size()));
        QVERIFY(!main->Text2->hasSelectedText());
    }

    // A key of 0 marks the double-click row, where the modifiers go unused. The keyboard rows
    // require Shift and Ctrl to leave the meaning of Enter unchanged.
    void reverseLookupFromASearchResult_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0;
        QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier);
        QTest::newRow("double click") << 0 << 0;
    }
    // The headwords come in alphabetical order and not by code: 6, 8, 7 beside BIG, HUGE, LARGE.
    // The first row must also be selected at once, so that a further Enter has something to act
    // on.
    void reverseLookupFromASearchResult()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        searchMalayalam(u("വലിയ"));
        if (key) {
            QTest::keyClick(main->ListView1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        } else {
            // The row's rectangle is valid only after the list has been laid out, so pending work
            // is settled first. visualRect answers in viewport coordinates, which is why the click
            // goes to the viewport and not to the view itself.
            testsupport::settle();
            const QRect r = main->ListView1->visualRect(main->ListView1->model()->index(0, 0));
            QTest::mouseDClick(main->ListView1->viewport(), Qt::LeftButton, {}, r.center());
        }
        QVERIFY(testsupport::takeMessages().isEmpty());
        QCOMPARE(testsupport::column(main->ListView2, 1), QStringList({"BIG", "HUGE", "LARGE"}));
        QCOMPARE(testsupport::column(main->ListView2, 0), QStringList({"6", "8", "7"}));
        QVERIFY(main->ListView2->isVisible());
        QVERIFY(testsupport::focused(main->ListView2));
        QVERIFY(!main->ListView1->isVisible()); // it hid itself on losing the focus
        QCOMPARE(main->ListView2->SelectedItem()->Index(), 1);
        QCOMPARE(forms::mousePointer(), 0);
    }

    // A row names the list, the keys to replay, an optional click and the row that must then be
    // highlighted. The event lists are only recorded here; the test plays them on the chosen view.
    // With H the highlight must jump to HUGE, row 2, and in "Down, click" the click on row 1 has
    // to win over the earlier key.
    void theHighlightedRowIsTheOneTakenInBothLists_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<int>("clickRow"); // from 1, 0 for none; clicked after the keys
        QTest::addColumn<int>("row");      // from 1
        QTestEventList down, downUp, end, endHome;
        down.addKeyClick(Qt::Key_Down);
        downUp.addKeyClick(Qt::Key_Down);
        downUp.addKeyClick(Qt::Key_Up);
        end.addKeyClick(Qt::Key_End);
        endHome.addKeyClick(Qt::Key_End);
        endHome.addKeyClick(Qt::Key_Home);
        QTestEventList h;
        h.addKeyClicks("H");
        QTestEventList secondWord; // the first two codes of its second meaning
        // Both of LARGE's meanings begin with വ, so one code would fit row 1 as well; the second
        // code settles it.
        secondWord.addKeyClicks(u("വിശാലമായ").left(2));
        // ListView2 holds BIG, HUGE and LARGE, found from വലിയ; ListView1 holds LARGE's meanings.
        QTest::newRow("headwords: no key") << "ListView2" << QTestEventList() << 0 << 1;
        QTest::newRow("headwords: Down") << "ListView2" << down << 0 << 2;
        QTest::newRow("headwords: End") << "ListView2" << end << 0 << 3;
        QTest::newRow("headwords: typing H") << "ListView2" << h << 0 << 2;
        QTest::newRow("headwords: click") << "ListView2" << QTestEventList() << 3 << 3;
        QTest::newRow("meanings: no key") << "ListView1" << QTestEventList() << 0 << 1;
        QTest::newRow("meanings: Down") << "ListView1" << down << 0 << 2;
        QTest::newRow("meanings: Down, Up") << "ListView1" << downUp << 0 << 1;
        QTest::newRow("meanings: End, Home") << "ListView1" << endHome << 0 << 1;
        QTest::newRow("meanings: typing a word") << "ListView1" << secondWord << 0 << 2;
        QTest::newRow("meanings: click") << "ListView1" << QTestEventList() << 2 << 2;
        QTest::newRow("meanings: Down, click") << "ListView1" << down << 1 << 1;
    }
    // What is highlighted and what Enter takes are checked separately, because the view's
    // selection and the program's selected item could drift apart. Each wrong row would give a
    // different headword or a different set of headwords, so a mismatch shows in the result.
    void theHighlightedRowIsTheOneTakenInBothLists()
    {
        QFETCH(QString, list);
        QFETCH(QTestEventList, keys);
        QFETCH(int, clickRow);
        QFETCH(int, row);
        searchMalayalam(u("വലിയ"));
        QTest::keyClick(main->ListView1, Qt::Key_Return);
        QCOMPARE(testsupport::column(main->ListView2, 1), QStringList({"BIG", "HUGE", "LARGE"}));
        if (list == "ListView1") {
            testsupport::settle();
            // End goes to the third headword, LARGE, which has two meanings; Enter lists them in
            // ListView1. That list needs at least two rows for the moves to be told apart.
            QTest::keyClick(main->ListView2, Qt::Key_End);
            QTest::keyClick(main->ListView2, Qt::Key_Return);
            QCOMPARE(testsupport::column(main->ListView1, 0), QStringList({u("വലിയ"), u("വിശാലമായ")}));
        }
        auto* view = testsupport::control<listview::ListView>(main, list);
        QVERIFY(testsupport::focused(view));
        testsupport::settle();
        keys.simulate(view);
        if (clickRow) {
            // The click aims at the column with the word: column 0 in ListView1, but column 1 in
            // ListView2, where column 0 holds the code. The table counts rows from 1 and the model
            // from 0, hence the subtraction.
            const QModelIndex cell = view->model()->index(clickRow - 1, list == "ListView1" ? 0 : 1);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        }
        const QModelIndexList highlighted = view->selectionModel()->selectedRows();
        QCOMPARE(highlighted.size(), 1);
        QCOMPARE(highlighted[0].row(), row - 1);
        QTest::keyClick(view, Qt::Key_Return);
        if (list == "ListView2") {
            QCOMPARE(main->Text1->text(), QStringList({"BIG", "HUGE", "LARGE"})[row - 1]);
        } else {
            // വലിയ is a meaning of three headwords, വിശാലമായ of LARGE alone.
            const QStringList found = row == 1 ? QStringList({"BIG", "HUGE", "LARGE"}) : QStringList({"LARGE"});
            QCOMPARE(testsupport::column(main->ListView2, 1), found);
        }
    }

    // Two matches with the same headword stay two rows here, whereas the Malayalam search folds
    // equal words into one item. SelectedCode belongs to the headword chosen before, and listing
    // other headwords must not replace it.
    void reverseLookupFromAMeaningKeepsDuplicates()
    {
        searchEnglish("cat");
        QTest::keyClick(main->ListView2, Qt::Key_Return); // CAT's meanings
        QCOMPARE(main->ListView1->SelectedItem()->Text(), u("പൂച്ച"));
        QTest::keyClick(main->ListView1, Qt::Key_Return);
        QCOMPARE(testsupport::column(main->ListView2, 1), QStringList({"CAT", "CAT"}));
        QCOMPARE(main->SelectedCode, 5); // unchanged by the lookup
    }

    // Enter in ListView1 looks up the text of the item, whether it came as a meaning or as a
    // pronunciation. കാർ is found because the same spelling is also stored as a meaning; the next
    // test uses a pronunciation for which that does not hold.
    void reverseLookupFromAPronunciation()
    {
        searchEnglish("car");
        auto items = main->ListView2->ListItems();
        items(1).setSelected(true); // CAR
        QTest::keyClick(main->ListView2, Qt::Key_Return);
        QTest::mouseClick(main->Command2, Qt::LeftButton);
        QCOMPARE(testsupport::column(main->ListView1, 0), QStringList({u("കാർ")}));
        QTest::keyClick(main->ListView1, Qt::Key_Return);
        QCOMPARE(testsupport::column(main->ListView2, 1), QStringList({"CAR"})); // a meaning is written like it
    }

    void reverseLookupNotFoundLeavesTheEnglishList()
    {
        searchEnglish("big");
        QTest::keyClick(main->ListView2, Qt::Key_Return);
        QTest::mouseClick(main->Command2, Qt::LeftButton); // BIG's pronunciation is no meaning
        QCOMPARE(testsupport::column(main->ListView1, 0), QStringList({u("ബിഗ്")}));
        forms::setVisible(main->ListView2, true); // earlier English results on screen beside it
        // The focus has to be in ListView1 when Enter is pressed. The failed lookup then moves it
        // to Text1, which hides ListView1, while ListView2 must keep both its rows and its place
        // on screen.
        forms::setFocus(main->ListView1);
        QTest::keyClick(main->ListView1, Qt::Key_Return);
        QCOMPARE(testsupport::takeMessages(), QStringList({"Searched word or pattern not found !"}));
        QVERIFY(testsupport::focused(main->Text1));
        QVERIFY(!main->ListView1->isVisible());
        QVERIFY(main->ListView2->isVisible());
        QCOMPARE(testsupport::column(main->ListView2, 1), QStringList({"BIG"}));
    }

    // The word itself is in the lexicon and the search finds it, but its row has no entry code,
    // and a Null code matches no headword. The lookup must end in the usual message instead of an
    // empty English list.
    void aMeaningWithoutAnEntryCodeFindsNoHeadword()
    {
        searchMalayalam(u("അജ്ഞാതം"));
        QTest::keyClick(main->ListView1, Qt::Key_Return);
        QCOMPARE(testsupport::takeMessages(), QStringList({"Searched word or pattern not found !"}));
        QVERIFY(testsupport::focused(main->Text1));
        QVERIFY(main->Text2->text().isEmpty()); // the got-focus reaction emptied it
    }

    void escInTheMalayalamList()
    {
        searchEnglish("car");
        QTest::keyClick(main->ListView2, Qt::Key_Escape);
        searchMalayalam(u("വീട്"));
        QTest::keyClick(main->ListView1, Qt::Key_Escape, Qt::ShiftModifier);
        QVERIFY(!main->ListView1->isVisible());
        QVERIFY(main->Text1->text().isEmpty());
        QVERIFY(main->Text2->text().isEmpty());
        QVERIFY(testsupport::focused(main->Text1));
        QCOMPARE(main->ListView2->ListItems().Count(), 3);
        QVERIFY(!main->ListView2->isVisible());
    }

    void theListHidesWheneverItLosesTheFocus_data()
    {
        QTest::addColumn<bool>("byTab");
        QTest::newRow("click") << false;
        QTest::newRow("Tab") << true;
    }
    // Losing the focus hides the list but must not empty it, so the item count stays at 1. The
    // click goes to Command5, which opens the keypad as well, so this row also covers the focus
    // leaving for a button that brings up another window.
    void theListHidesWheneverItLosesTheFocus()
    {
        QFETCH(bool, byTab);
        searchMalayalam(u("വീട്"));
        QVERIFY(main->ListView1->isVisible());
        if (byTab)
            QTest::keyClick(main->ListView1, Qt::Key_Tab);
        else
            QTest::mouseClick(main->Command5, Qt::LeftButton);
        QVERIFY(!main->ListView1->isVisible());
        QCOMPARE(main->ListView1->ListItems().Count(), 1);
    }

    void theListHidesWhenTheFocusComesBackFromTheKeypadElsewhere_data()
    {
        QTest::addColumn<bool>("clickText1"); // or the main window comes back as it was
        QTest::newRow("click on Text1") << true;
        QTest::newRow("back to the list") << false;
    }
    // Losing the window's activation and losing the focus inside the window have to be kept apart.
    // While the keypad is active the list stays visible; whether it hides is decided when the main
    // window comes back, by the widget that then has the focus.
    void theListHidesWhenTheFocusComesBackFromTheKeypadElsewhere()
    {
        QFETCH(bool, clickText1);
        QTest::mouseClick(main->Command5, Qt::LeftButton);
        auto* keypad = forms::Find<keypad::FrmLanguage>();
        QVERIFY(keypad);
        searchMalayalam(u("വീട്"));
        QVERIFY(testsupport::focused(main->ListView1));

        QTest::mouseClick(testsupport::control(keypad, "Command1", 1), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(keypad));
        QVERIFY(main->ListView1->isVisible()); // the window lost the activation, not the list its focus
        if (clickText1)
            QTest::mouseClick(main->Text1, Qt::LeftButton);
        // The main window comes to the front as a window manager brings it on a click.
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        // Text1 and ListView1 have different pointer types, so one branch is cast to QWidget* to
        // give the conditional a common type.
        QWidget* expected = clickText1 ? static_cast<QWidget*>(main->Text1) : main->ListView1;
        // The focus returns through the event loop and may lag behind the activation, so the
        // comparison is retried until it holds or times out.
        QTRY_COMPARE(QApplication::focusWidget(), expected);
        QCOMPARE(main->ListView1->isVisible(), !clickText1);
        // Text1's got-focus reaction ran too: it emptied the Malayalam box.
        QCOMPARE(main->Text2->text().isEmpty(), clickText1);
    }

    void theWholeRoadBothWays()
    {
        // English word, its meaning, the headwords sharing it, another headword, its meanings.
        searchEnglish("house");
        QTest::keyClick(main->ListView2, Qt::Key_Return);
        QCOMPARE(testsupport::column(main->ListView1, 0), QStringList({u("വീട്")}));
        QTest::keyClick(main->ListView1, Qt::Key_Return);
        QCOMPARE(testsupport::column(main->ListView2, 1), QStringList({"HOME", "HOUSE"}));
        // Down and then Up end on the first row again, so HOME is taken and not the HOUSE that the
        // road started from.
        QTest::keyClick(main->ListView2, Qt::Key_Down);
        QTest::keyClick(main->ListView2, Qt::Key_Up);
        QTest::keyClick(main->ListView2, Qt::Key_Return);
        QCOMPARE(main->Text1->text(), QString("HOME"));
        QCOMPARE(main->SelectedCode, 10);
        QCOMPARE(testsupport::column(main->ListView1, 0), QStringList({u("വീട്")}));
        // The word alone would not show that the list was filled anew, because HOME and HOUSE
        // share it. The code does: 10 is HOME's, while a plain search for വീട് gives 9.
        QCOMPARE(testsupport::column(main->ListView1, 1), QStringList({"10"}));
        QVERIFY(testsupport::takeMessages().isEmpty());
    }
};

// QTEST_MAIN creates the QApplication that the widgets need. The moc file is included below
// because a Q_OBJECT class defined in a .cpp file needs its generated code in the same source.
QTEST_MAIN(TestMalayalam)
#include "test_malayalam.moc"
