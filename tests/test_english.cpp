// The English side of the main window: typing, the prefix search, choosing a headword, its
// meanings and its pronunciation.
#include "core/ansi.h"
#include "forms/forms.h"
#include "lookup/form1.h"
#include "testsupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <cfenv>

using lookup::Form1;
using testsupport::ml;

// The helpers build on each other: type fills the English box, search adds Enter, and choose goes
// on to pick a headword from the list. The lexicon is built once, while every test and data row
// gets its own main window, so no selection or open recordset carries over.
class TestEnglish : public QObject {
    Q_OBJECT
    Form1* main = nullptr;

    // Sends key presses to the box, so the text passes through its key handling. Tests that need
    // text to arrive unchanged use setText or insert instead.
    void type(const QString& text)
    {
        forms::setFocus(main->Text1);
        main->Text1->clear();
        // Qt's key values for ASCII letters are the upper-case codes: 'c' is sent as 0x43,
        // Qt::Key_C, with "c" as its text. A character such as é has no key here and goes as
        // Key_unknown, so only the event's text carries it.
        for (QChar c : text) {
            // As a keyboard delivers it: a key with the character's text.
            QKeyEvent press(QEvent::KeyPress,
                            c.unicode() < 0x80 ? int(QChar(c).toUpper().unicode()) : int(Qt::Key_unknown),
                            Qt::NoModifier, QString(c));
            // sendEvent delivers at once and does not take ownership, so the event can live on the
            // stack.
            QApplication::sendEvent(main->Text1, &press);
        }
    }
    // The list, messages and focus can be checked as soon as this returns, because keyClick
    // delivers the key synchronously.
    void search(const QString& text)
    {
        type(text);
        QTest::keyClick(main->Text1, Qt::Key_Return);
    }
    // Searches for `word` and chooses the headword equal to it.
    void choose(const QString& word)
    {
        search(word);
        // List items count from 1. The entry code is the item's own text and the headword its
        // first sub-item, which testsupport::column reads as columns 0 and 1.
        auto items = main->ListView2->ListItems();
        for (int i = 1; i <= items.Count(); ++i)
            if (items(i).ListSubItems().Text(1) == word)
                items(i).setSelected(true);
        // If no item equals the word, the selection left by the search is what Enter chooses, so
        // pass a headword that the fixture has.
        QTest::keyClick(main->ListView2, Qt::Key_Return);
    }

private slots:
    // The builder returns a description of what went wrong, or an empty text on success. A failure
    // here makes QtTest skip all the tests, since none can work without the lexicon.
    void initTestCase()
    {
        const QString fault = testsupport::buildFixtureLexicon();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    void init() { main = testsupport::openMainWindow(); }
    void cleanup() { testsupport::closeAllWindows(); }

    // The upper case of ß is "SS", two characters, so it has no one-character form and must stay
    // as typed. Digits, punctuation and blanks pass through unchanged.
    void typedLettersShowInUpperCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letters") << "cat"
                                 << "CAT";
        QTest::newRow("digits, punctuation, blanks") << "a1-b c."
                                                     << "A1-B C.";
        QTest::newRow("accented letter of the code page") << QString::fromUtf8("é") << QString::fromUtf8("É");
        QTest::newRow("no single upper-case form") << QString::fromUtf8("ß") << QString::fromUtf8("ß");
    }
    void typedLettersShowInUpperCase()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        type(typed);
        QCOMPARE(main->Text1->text(), shown);
    }

    void enterOnEmptyOrBlankChangesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
    }
    void enterOnEmptyOrBlankChangesNothing()
    {
        QFETCH(QString, text);
        search(text);
        QCOMPARE(main->Text1->text(), text);
        QVERIFY(!main->ListView2->isVisible());
        QVERIFY(testsupport::takeMessages().isEmpty());
        // A closed recordset shows that no query was run at all, which the missing list and
        // message alone would not prove.
        QCOMPARE(main->LexiconRecordset.State(), int(ado::adStateClosed));
    }

    // Outer blanks are ignored for the search but stay in the box. The headword equal to the
    // prefix is listed too, and first, since a word sorts before its own extensions.
    void prefixListsEveryHeadwordInStoredOrder()
    {
        search("  ca ");
        QCOMPARE(main->Text1->text(), QString("  CA ")); // the box keeps its blanks
        QVERIFY(testsupport::takeMessages().isEmpty());
        QVERIFY(main->ListView2->isVisible());
        QCOMPARE(testsupport::column(main->ListView2, 1), QStringList({"CA", "CAR", "CARD", "CART", "CAT"}));
        QCOMPARE(testsupport::column(main->ListView2, 0), QStringList({"1", "2", "3", "4", "5"}));
        // The first headword is selected and the list has the focus, so a second Enter chooses it
        // without any other key.
        QCOMPARE(main->ListView2->SelectedItem()->Index(), 1);
        QVERIFY(testsupport::focused(main->ListView2));
        // The recordset stays open past its last row until the next query.
        QCOMPARE(main->LexiconRecordset.State(), int(ado::adStateOpen));
        QVERIFY(main->LexiconRecordset.Eof());
    }

    // The order follows the stored codes: blank, apostrophe, hyphen, then letters. So SAILOR'S
    // comes before SAILORS, and SEA LION before SEA-GREEN before SEASHORE.
    void headwordsListInAlphabeticalOrder_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("headwords");
        QTest::newRow("S") << "s"
                           << QStringList({"SAD", "SAILOR'S", "SAILORS", "SEA", "SEA LION", "SEA-GREEN", "SEASHORE",
                                           "SIX", "SIZE", "SIZZLE", "SQUARE", "SQUID", "STAR"});
        // These two prefixes end in the letters that the codec tests single out, Q and Z, so a
        // prefix match must also work when such a letter comes last.
        QTest::newRow("ending in Q") << "sq" << QStringList({"SQUARE", "SQUID"});
        QTest::newRow("ending in Z") << "siz" << QStringList({"SIZE", "SIZZLE"});
        // The third letters R, Y and Z are stored as 0xB7, 0xBE and 0xBF, which puts LAZY last.
        QTest::newRow("Z after Y") << "la" << QStringList({"LARGE", "LAYER", "LAZY"});
    }
    void headwordsListInAlphabeticalOrder()
    {
        QFETCH(QString, prefix);
        QFETCH(QStringList, headwords);
        search(prefix);
        QCOMPARE(testsupport::column(main->ListView2, 1), headwords);
    }

    // A search that finds nothing empties the list but neither shows nor hides it, so both
    // starting states are tried.
    void noResultWithTheListHiddenOrVisible_data()
    {
        QTest::addColumn<bool>("listShownBefore");
        QTest::newRow("hidden") << false;
        QTest::newRow("visible") << true;
    }
    void noResultWithTheListHiddenOrVisible()
    {
        QFETCH(bool, listShownBefore);
        if (listShownBefore) {
            search("car");
            QVERIFY(main->ListView2->isVisible());
            // Esc in the box clears the text only; the list from the first search stays on screen
            // with its items.
            QTest::keyClick(main->Text1, Qt::Key_Escape);
        }
        search("xyz");
        QCOMPARE(testsupport::takeMessages(), QStringList({"Searched word or pattern not found !"}));
        // takeMessages has removed the notice, so a count of zero here means that nothing else was
        // shown.
        QCOMPARE(testsupport::shownMessages().size(), 0);
        QCOMPARE(main->ListView2->isVisible(), listShownBefore);
        QCOMPARE(main->ListView2->ListItems().Count(), 0);
        QVERIFY(testsupport::focused(main->Text1));
        QCOMPARE(main->Text1->text(), QString("XYZ"));
    }

    void noticeIsTitledAndHasTheInformationIcon()
    {
        search("xyz");
        // shownMessages leaves the messages in place, which allows the title and icon to be read
        // as well as the text.
        QCOMPARE(testsupport::shownMessages().size(), 1);
        QCOMPARE(testsupport::shownMessages()[0].title, QString("Vocara"));
        QCOMPARE(testsupport::shownMessages()[0].icon, forms::MsgIcon::Information);
    }

    void pastedTextKeepsItsCase()
    {
        forms::setFocus(main->Text1);
        // insert changes the text without a key event, so nothing turns it into capitals. The
        // lower-case letters have other stored codes than the capitals of CAT, and the search
        // finds nothing.
        main->Text1->insert("cat"); // as a paste arrives
        QTest::keyClick(main->Text1, Qt::Key_Return);
        QCOMPARE(main->Text1->text(), QString("cat"));
        QCOMPARE(testsupport::takeMessages(), QStringList({"Searched word or pattern not found !"}));
    }

    // The way of arrival travels as an int because a test data column needs a type known to Qt's
    // meta-type system; the test casts it back.
    void committedTextIsUpperCasedPastedTextIsNot_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("shown");
        QTest::newRow("an input method's commit, upper-cased as typed keys are")
            << int(testsupport::Arrival::Commit) << "CAR";
        QTest::newRow("a paste keeps its case") << int(testsupport::Arrival::Paste) << "car";
        QTest::newRow("a drop keeps its case") << int(testsupport::Arrival::Drop) << "car";
    }
    void committedTextIsUpperCasedPastedTextIsNot()
    {
        QFETCH(int, how);
        QFETCH(QString, shown);
        forms::setFocus(main->Text1);
        testsupport::enterText(main->Text1, testsupport::Arrival(how), "car");
        QCOMPARE(main->Text1->text(), shown);
        // Turning a commit into capitals must leave the cursor behind the inserted text, so that
        // further input goes on from there.
        QCOMPARE(main->Text1->cursorPosition(), 3);
        QTest::keyClick(main->Text1, Qt::Key_Return);
        // The search confirms what the box shows: CAR finds its three headwords, while car finds
        // none.
        if (shown == "CAR")
            QCOMPARE(testsupport::column(main->ListView2, 1), QStringList({"CAR", "CARD", "CART"}));
        else
            QCOMPARE(testsupport::takeMessages(), QStringList({"Searched word or pattern not found !"}));
    }

    // The English mode adds 101 to each code, so é, 233, would become 334 and the encoder throws.
    // The user gets one message and the old list survives, so the text has to be encoded before
    // the list is cleared.
    void aCharacterTheCodecCannotEncode()
    {
        search("car");
        QCOMPARE(main->ListView2->ListItems().Count(), 3);
        forms::setFocus(main->Text1);
        main->Text1->setText(QString::fromUtf8("CAR\u00E9")); // é leaves the byte range once shifted
        QTest::keyClick(main->Text1, Qt::Key_Return);
        const QStringList shown = testsupport::takeMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains("cannot be searched"), qPrintable(shown[0]));
        QCOMPARE(main->ListView2->ListItems().Count(), 3); // the list as it was
    }

    // These codes are low enough for the codec to encode, a tab going from 9 to 110 for example.
    // The refusal therefore has to come from a check of its own, not from the encoder's exception.
    void controlCharactersCannotBeSearched_data()
    {
        QTest::addColumn<QString>("text");
        // Encoded, U+001F would be LIKE's '_' (so C?T would list CAT), DEL a letter's mark.
        QTest::newRow("unit separator") << QString("C\u001FT");
        QTest::newRow("DEL") << QString("CA\u007F");
        // The NUL is added as a QChar because a C string literal starting with it would be read as
        // empty.
        QTest::newRow("NUL") << QString(QChar(0)) + "CA";
        QTest::newRow("tab") << QString("CA\tT");
    }
    void controlCharactersCannotBeSearched()
    {
        QFETCH(QString, text);
        search("car");
        forms::setFocus(main->Text1);
        main->Text1->setText(text); // pasted
        QTest::keyClick(main->Text1, Qt::Key_Return);
        // The message quotes the text exactly as it stands in the box, control character included.
        QCOMPARE(
            testsupport::takeMessages(),
            QStringList({"\"" + text + "\" cannot be searched: it holds a character that no English headword has."}));
        QCOMPARE(testsupport::column(main->ListView2, 1), QStringList({"CAR", "CARD", "CART"})); // as it was
    }

    void escAndDoubleClickInTheBox()
    {
        search("car");
        QTest::keyClick(main->Text1, Qt::Key_Escape);
        // The search moved the focus to the list, so it has to be brought back before more typing.
        forms::setFocus(main->Text1);
        QTest::keyClicks(main->Text1, "cat");
        QTest::keyClick(main->Text1, Qt::Key_Escape);
        QVERIFY(main->Text1->text().isEmpty());
        QVERIFY(main->ListView2->isVisible());
        QCOMPARE(main->ListView2->ListItems().Count(), 3);

        QTest::keyClicks(main->Text1, "cat");
        // A double click in the box must not start a search: CAT would leave one row, but the
        // three rows of the earlier search are still there.
        QTest::mouseDClick(main->Text1, Qt::LeftButton);
        QCOMPARE(main->Text1->text(), QString("CAT"));
        QCOMPARE(main->ListView2->ListItems().Count(), 3);
    }

    // What decides is whether the Malayalam box holds text when the focus comes back to the
    // English one. An empty one leaves CAT alone; a filled one ends with both boxes cleared.
    void focusInTheEnglishBoxEmptiesTheMalayalamBox()
    {
        type("cat");
        // With the Malayalam box empty the English box keeps its text.
        forms::setFocus(main->Text2);
        QTest::mouseClick(main->Text1, Qt::LeftButton);
        QCOMPARE(main->Text1->text(), QString("CAT"));
        // With a word there, both end up empty.
        main->Text2->setText(ml(QString::fromUtf8("വീട്")));
        main->Text1->setText("CAT");
        forms::setFocus(main->Text2);
        QTest::mouseClick(main->Text1, Qt::LeftButton);
        QVERIFY(main->Text1->text().isEmpty());
        QVERIFY(main->Text2->text().isEmpty());
    }

    void choosingAHeadwordListsItsMeanings_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("Enter") << false;
        QTest::newRow("double click") << true;
    }
    void choosingAHeadwordListsItsMeanings()
    {
        QFETCH(bool, doubleClick);
        search("cat");
        if (doubleClick) {
            // The list has only just been filled, so pending events are handled before a cell's
            // position is asked for; the click needs the final layout.
            testsupport::settle();
            const QRect r = main->ListView2->visualRect(main->ListView2->model()->index(0, 1));
            QTest::mouseDClick(main->ListView2->viewport(), Qt::LeftButton, {}, r.center());
        } else {
            QTest::keyClick(main->ListView2, Qt::Key_Return);
        }
        QCOMPARE(main->SelectedCode, 5);
        QCOMPARE(main->Text1->text(), QString("CAT"));
        QVERIFY(!main->ListView2->isVisible());
        // The headword list is hidden, not cleared, so its items are still there after the choice.
        QCOMPARE(main->ListView2->ListItems().Count(), 1); // its items stay
        QVERIFY(main->ListView1->isVisible());
        QVERIFY(testsupport::focused(main->ListView1));
        // Every meaning row, in the order of the stored words, equal ones kept.
        const QString cat = ml(QString::fromUtf8("പൂച്ച"));
        // The same meaning stored twice is listed twice. Column 1 repeats the entry code, 5 for
        // CAT, on every row.
        QCOMPARE(testsupport::column(main->ListView1, 0), QStringList({cat, cat, ml(QString::fromUtf8("മാർജ്ജാരൻ"))}));
        QCOMPARE(testsupport::column(main->ListView1, 1), QStringList({"5", "5", "5"}));
    }

    // The keys are recorded as event lists and replayed on the list. The first row is selected at
    // the start, so Down 3 then Up goes from row 0 to 3 to 2, which is CARD, and six Downs stop at
    // the last of the five rows.
    void theHighlightedHeadwordIsTheOneChosen_data()
    {
        QTest::addColumn<QString>("clicked"); // a headword clicked after the keys, or none
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("headword");
        const auto keys = [](std::initializer_list<Qt::Key> list) {
            QTestEventList events;
            for (Qt::Key k : list)
                events.addKeyClick(k);
            return events;
        };
        // The letters are typed into the list, not the box, so that the list's own keyboard search
        // has to find the headword.
        QTestEventList typed;
        typed.addKeyClicks("CART");
        const Qt::Key down = Qt::Key_Down;
        QTest::newRow("no key") << "" << QTestEventList() << "CA";
        QTest::newRow("Down 4") << "" << keys({down, down, down, down}) << "CAT";
        QTest::newRow("Down past the end") << "" << keys({down, down, down, down, down, down}) << "CAT";
        QTest::newRow("Down 3, Up") << "" << keys({down, down, down, Qt::Key_Up}) << "CARD";
        QTest::newRow("End, Home") << "" << keys({Qt::Key_End, Qt::Key_Home}) << "CA";
        QTest::newRow("Page Down") << "" << keys({Qt::Key_PageDown}) << "CAT";
        QTest::newRow("End, Page Up") << "" << keys({Qt::Key_End, Qt::Key_PageUp}) << "CA";
        QTest::newRow("typing a headword") << "" << typed << "CART";
        QTest::newRow("click") << "CARD" << QTestEventList() << "CARD";
        QTest::newRow("Down, click") << "CART" << keys({down}) << "CART";
    }
    void theHighlightedHeadwordIsTheOneChosen()
    {
        QFETCH(QString, clicked);
        QFETCH(QTestEventList, keys);
        QFETCH(QString, headword);
        search("c");
        const QStringList headwords = testsupport::column(main->ListView2, 1);
        QCOMPARE(headwords, QStringList({"CA", "CAR", "CARD", "CART", "CAT"}));
        testsupport::settle();
        keys.simulate(main->ListView2);
        if (!clicked.isEmpty()) {
            const QModelIndex cell = main->ListView2->model()->index(int(headwords.indexOf(clicked)), 1);
            QTest::mouseClick(main->ListView2->viewport(), Qt::LeftButton, {},
                              main->ListView2->visualRect(cell).center());
        }
        // The highlight comes from the selection model and the choice from Enter. Checking both
        // against the same headword catches a highlight that moves while the chosen item stays
        // behind.
        const QModelIndexList highlighted = main->ListView2->selectionModel()->selectedRows();
        QCOMPARE(highlighted.size(), 1);
        QCOMPARE(highlighted[0].row(), headwords.indexOf(headword));
        QVERIFY(testsupport::focused(main->ListView2));
        QTest::keyClick(main->ListView2, Qt::Key_Return);
        QCOMPARE(main->Text1->text(), headword);
        // CARD is in row 2, counted from zero, and so has code 3.
        QCOMPARE(main->SelectedCode, int(headwords.indexOf(headword)) + 1); // the fixture numbers them in order
    }

    // Esc gives up the choice but not the search: the focus returns to the box with its text, and
    // the hidden list keeps its three items.
    void escInTheHeadwordList()
    {
        search("car");
        QTest::keyClick(main->ListView2, Qt::Key_Escape);
        QVERIFY(!main->ListView2->isVisible());
        QVERIFY(testsupport::focused(main->Text1));
        QCOMPARE(main->Text1->text(), QString("CAR"));
        QCOMPARE(main->ListView2->ListItems().Count(), 3);
    }

    // The choice ends back in the box with a notice, and the meanings list stays empty and hidden.
    void aHeadwordWithoutMeanings()
    {
        choose("CA");
        QCOMPARE(testsupport::takeMessages(), QStringList({"No Meaning Found for this word !"}));
        QVERIFY(testsupport::focused(main->Text1));
        QCOMPARE(main->ListView1->ListItems().Count(), 0);
        QVERIFY(!main->ListView1->isVisible());
    }

    void pronunciation()
    {
        // The pronunciations use the same list and column layout as the meanings: the text in
        // column 0 and the code of the chosen headword, 4, in column 1.
        choose("CART");
        QTest::mouseClick(main->Command2, Qt::LeftButton);
        QVERIFY(testsupport::takeMessages().isEmpty());
        QCOMPARE(testsupport::column(main->ListView1, 0),
                 QStringList({ml(QString::fromUtf8("കാർട്ട്")), ml(QString::fromUtf8("കാട്ട്"))}));
        QCOMPARE(testsupport::column(main->ListView1, 1), QStringList({"4", "4"}));
        QVERIFY(main->ListView1->isVisible());
        QVERIFY(testsupport::focused(main->ListView1));
    }

    void pronunciationWithEveryValueNullIsSilent()
    {
        choose("CA");
        // Choosing CA already gave the notice about missing meanings. It is taken away here so
        // that the check below speaks only of the button.
        testsupport::takeMessages();
        QTest::mouseClick(main->Command2, Qt::LeftButton);
        QVERIFY(testsupport::takeMessages().isEmpty());
        QCOMPARE(main->ListView1->ListItems().Count(), 0);
        QVERIFY(!main->ListView1->isVisible());
        // The focus stays on the button. When a notice is shown instead, as for CAT in the next
        // test, it goes to the English box.
        QVERIFY(testsupport::focused(main->Command2));
    }

    void pronunciationNotFound()
    {
        choose("CAT");
        QTest::mouseClick(main->Command2, Qt::LeftButton);
        // CAT has meanings, so choosing it gave no notice and this single message comes from the
        // button.
        QCOMPARE(testsupport::takeMessages(), QStringList({"No Pronunciation Found for this word !"}));
        QCOMPARE(main->ListView1->ListItems().Count(), 0);
        QVERIFY(testsupport::focused(main->Text1));
    }

    // Two conditions let the button work: a headword was chosen, and the box is not empty. The
    // content of the box is not compared with the choice, so with DOG in it the rows still carry
    // code 4, that of CART.
    void pronunciationGuard()
    {
        // Before any choice the button does nothing.
        type("CART");
        QTest::mouseClick(main->Command2, Qt::LeftButton);
        QVERIFY(testsupport::takeMessages().isEmpty());
        QCOMPARE(main->LexiconRecordset.State(), int(ado::adStateClosed));

        choose("CART");
        // With the English box empty it does nothing either.
        main->Text1->setText(QString());
        QTest::mouseClick(main->Command2, Qt::LeftButton);
        QVERIFY(!main->ListView1->isVisible());
        // Blanks, or another word not chosen, pass: the headword chosen last is spoken.
        main->Text1->setText("  ");
        QTest::mouseClick(main->Command2, Qt::LeftButton);
        QCOMPARE(main->ListView1->ListItems().Count(), 2);
        main->Text1->setText("DOG");
        QTest::mouseClick(main->Command2, Qt::LeftButton);
        QCOMPARE(testsupport::column(main->ListView1, 1), QStringList({"4", "4"}));
    }

    // Both "abc" and "0" read as 0, which stands for no entry. Enter still hides the list, but it
    // looks up no meanings, shows no message and leaves the searched text in the box.
    void aChosenItemThatIsNoEntryCode()
    {
        search("car");
        auto items = main->ListView2->ListItems();
        items.Clear();
        items.Add("abc").ListSubItems().Add("CAR");
        items.Add("0").ListSubItems().Add(QString());
        QTest::keyClick(main->ListView2, Qt::Key_Return);
        QCOMPARE(main->SelectedCode, 0);
        QCOMPARE(main->Text1->text(), QString("CAR"));
        QVERIFY(!main->ListView2->isVisible());
        QVERIFY(testsupport::takeMessages().isEmpty());
        QVERIFY(!main->ListView1->isVisible());
    }

    void enterInAnEmptyListDoesNothing()
    {
        search("car");
        QTest::keyClick(main->ListView2, Qt::Key_Escape);
        search("xyz"); // leaves the list on screen, empty
        testsupport::takeMessages();
        // Esc hid the list and a search without a result does not bring it back, so it is shown by
        // hand before it can take the focus.
        forms::setVisible(main->ListView2, true);
        forms::setFocus(main->ListView2);
        QTest::keyClick(main->ListView2, Qt::Key_Return);
        QVERIFY(testsupport::takeMessages().isEmpty());
        QCOMPARE(main->Text1->text(), QString("XYZ"));
    }

    // Blanks are dropped wherever they stand, then the longest leading number is read and rounded.
    // Exact halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 2.5000001 is
    // past the half and gives 3. No number, or one too large for an int, gives 0.
    void readingAnEntryCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("digits") << "42" << 42;
        QTest::newRow("leading zeros") << "007" << 7;
        QTest::newRow("blanks anywhere") << " 1 2\t3\n" << 123;
        QTest::newRow("half to even, down") << "2.5" << 2;
        QTest::newRow("half to even, up") << "3.5" << 4;
        QTest::newRow("exponent") << "1E3" << 1000;
        QTest::newRow("trailing letters") << "12abc" << 12;
        QTest::newRow("sign") << "-4" << -4;
        QTest::newRow("negative half to even") << "-2.5" << -2;
        QTest::newRow("negative half to even, away") << "-3.5" << -4;
        QTest::newRow("not a half") << "2.5000001" << 3;
        QTest::newRow("no number") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("beyond 32 bits") << "99999999999" << 0;
    }
    void readingAnEntryCode()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QCOMPARE(lookup::readEntryCode(text), code);
        // Whatever rounding mode the process is in, and it stays in it.
        for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
            // Rounding that followed the process's mode would turn 2.5 into 3 under FE_UPWARD, so
            // the expected code stays the same for each mode.
            std::fesetround(mode);
            const int read = lookup::readEntryCode(text);
            // The mode is read straight after the call and before it is reset, to catch a function
            // that changes it and does not put it back.
            const int after = std::fegetround();
            // Reset before the comparisons, because a failing QCOMPARE leaves the function and the
            // later tests would otherwise run in the wrong mode.
            std::fesetround(FE_TONEAREST);
            QCOMPARE(read, code);
            QCOMPARE(after, mode);
        }
    }
};

QTEST_MAIN(TestEnglish)
#include "test_english.moc"
