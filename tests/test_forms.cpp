// The forms run time: events, focus, tab order, windows, message boxes, pointer, code page.
#include "core/ansi.h"
#include "forms/forms.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {

// A window with three text boxes and a button in one frame. Its members are public so that the
// tests can drive the controls directly and read the counters. It is the window opened before each
// test.
class Probe : public forms::Form {
public:
    Probe()
        : forms::Form(
            QStringLiteral("Probe"),
            {.caption = QStringLiteral("Probe"), .clientWidth = 6000, .clientHeight = 3000, .maxButton = false})
    {
        // The frame spans the whole client area and is the parent of the boxes and the button, so
        // it is the container that takes the focus when the focused box is hidden.
        frame = forms::Frame(this, QStringLiteral("Frame1"), {0, 0, 6000, 3000}, QColor());
        a = forms::TextBox(frame, QStringLiteral("TextA"), {120, 120, 3000, 315}, QFont(), {}, {});
        b = forms::TextBox(frame, QStringLiteral("TextB"), {120, 600, 3000, 315}, QFont(), {}, {});
        button = forms::CommandButton(frame, QStringLiteral("Button"), {120, 1200, 1500, 375}, QStringLiteral("Go"),
                                      QFont(), QColor());
        c = forms::TextBox(frame, QStringLiteral("TextC"), {120, 1800, 3000, 315}, QFont(), {}, {});
        // The order is TextA, TextB, Button, TextC. The tests rely on it: Tab from TextA must
        // reach TextB, and Tab from TextC must wrap to the start.
        forms::setTabOrder({a, b, button, c});
    }
    void Form_Load() override { ++loads; }
    void Form_Unload() override { ++unloads; }

    QWidget* frame;
    QLineEdit* a;
    QLineEdit* b;
    QLineEdit* c;
    QPushButton* button;
    // Both counters belong to the instance, so a window shown again after an unload starts from 0
    // and reads 1 once it has loaded.
    int loads = 0;
    int unloads = 0;
};

// A second window that takes the activation away from Probe. Its box has no reactions, so focus
// arriving there logs nothing of its own.
class Other : public forms::Form {
public:
    Other()
        : forms::Form(QStringLiteral("Other"),
                      {.caption = QStringLiteral("Other"), .clientWidth = 3000, .clientHeight = 1500})
    {
        box = forms::TextBox(this, QStringLiteral("Box"), {0, 0, 1500, 315}, QFont(), {}, {});
    }
    QLineEdit* box;
};

using testsupport::Arrival;
using testsupport::codes;
using testsupport::hex;

// The preedit text of each input-method event that reaches a box, after the forms layer.
class PreeditSpy : public QObject {
public:
    QStringList shown;

protected:
    // Returning false lets the event go on to the box, so watching does not alter what is tested.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::InputMethod)
            shown << static_cast<QInputMethodEvent*>(e)->preeditString();
        return false;
    }
};

} // namespace

// Qt Test runs the private slots as tests. initTestCase runs once at the start, while init and
// cleanup run around each test and around each data row, so every row gets a freshly loaded Probe.
// A slot ending in _data supplies the rows for the slot of the same name.
class TestForms : public QObject {
    Q_OBJECT

    Probe* probe = nullptr;

private slots:
    void initTestCase()
    {
        forms::initialise();
        // Message boxes wait for an answer, so a standing answerer has to be in place before a
        // test opens one. messageBoxService swaps it for its own and must put this one back.
        testsupport::answerMessageBoxes();
    }

    void init()
    {
        probe = forms::Show<Probe>();
        // Key and focus tests need the active window, because Qt gives the keyboard focus to a
        // widget of that window.
        QVERIFY(QTest::qWaitForWindowActive(probe));
    }

    void cleanup()
    {
        // Unloads whatever the test left open, including a second window, so that the next init
        // loads a new Probe instead of getting the old one back.
        for (forms::Form* f : forms::loadedForms())
            f->Unload();
        testsupport::settle();
        // Messages are gathered across calls, and a test that counts them expects its own alone,
        // so they are taken away here.
        testsupport::takeMessages();
    }

    // Change must run inside the write that causes it. Writing "word" to TextA logs "a:word", the
    // nested clearing of TextB logs "b:", and only then comes "a-done".
    void changeRunsOnlyOnRealChangesAndNested()
    {
        QStringList log;
        forms::on(probe->a).Change = [&] {
            log << "a:" + probe->a->text();
            probe->b->setText(QString()); // nested write into another box
            log << "a-done";
        };
        forms::on(probe->b).Change = [&] { log << "b:" + probe->b->text(); };

        probe->a->setText(QString()); // already empty: no change
        QVERIFY(log.isEmpty());
        probe->b->setText("x");
        probe->a->setText("word");
        probe->a->setText("word"); // the same text again: no change
        QCOMPARE(log, QStringList({"b:x", "a:word", "b:", "a-done"}));

        // TextB is empty by now, so the nested write changes nothing and no "b:" entry appears
        // this time.
        log.clear();
        probe->a->setText("Word"); // letter case counts
        QCOMPARE(log, QStringList({"a:Word", "a-done"}));
    }

    void aReactionsFailureBecomesANoticeAndTheProgramGoesOn()
    {
        // A change nested in a key down fails: its notice comes, then the key down goes on.
        QStringList log;
        // The exception must stop at the edge of this reaction. If it passed through setText into
        // the key down, the line after the write would never be logged.
        forms::on(probe->b).Change = [&] { throw std::runtime_error("the change failed"); };
        forms::on(probe->a).KeyDown = [&](int code, int) {
            if (code != forms::KeyReturn)
                return;
            // Sets the busy pointer and then fails without resetting it. The check for 0 below
            // shows that a failure notice also restores the normal pointer.
            forms::setMousePointer(11);
            probe->b->setText("x");
            log << "after the change";
            throw std::invalid_argument("the key failed");
        };
        // An int is not a std::exception and carries no text, so its notice has the first line
        // alone.
        forms::on(probe->button).Click = [&] { throw 42; };
        forms::setFocus(probe->a);
        QTest::keyClick(probe->a, Qt::Key_Return);
        QCOMPARE(log, QStringList({"after the change"}));
        QCOMPARE(forms::mousePointer(), 0);
        QTest::mouseClick(probe->button, Qt::LeftButton);
        // The notices come in the order of the failures: the nested change, the key down around
        // it, then the click.
        const auto shown = testsupport::shownMessages();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0].prompt, QString("This step could not be finished.\nthe change failed"));
        QCOMPARE(shown[1].prompt, QString("This step could not be finished.\nthe key failed"));
        QCOMPARE(shown[2].prompt, QString("This step could not be finished."));
        for (const auto& m : shown) {
            QCOMPARE(m.title, QString("Vocara"));
            QCOMPARE(m.icon, forms::MsgIcon::Information);
        }
        // The window still works.
        forms::on(probe->a).KeyDown = nullptr;
        QTest::keyClicks(probe->a, "ok");
        QCOMPARE(probe->a->text(), QString("ok"));
        QVERIFY(probe->isVisible());
    }

    void typedKeysRaiseChange()
    {
        // Each typed character is a change of its own, so "ab" gives two.
        int changes = 0;
        forms::on(probe->a).Change = [&] { ++changes; };
        forms::setFocus(probe->a);
        QTest::keyClicks(probe->a, "ab");
        QCOMPARE(changes, 2);
    }

    void keyDownComesBeforeKeyPressAndCanReplaceTheCharacter()
    {
        QStringList log;
        // QTest also sends key presses for the modifiers themselves, so Shift+Return would add an
        // entry for Shift if codes 16 to 18 were not left out.
        forms::on(probe->a).KeyDown = [&](int code, int shift) {
            if (code < 16 || code > 18) // the modifier keys' own key downs
                log << QString("down %1 %2").arg(code).arg(shift);
        };
        // The code is passed by reference. What the reaction leaves in it is what gets typed, so a
        // typed q arrives as code 0xAD.
        forms::on(probe->a).KeyPress = [&](int& ascii) {
            log << QString("press %1").arg(ascii);
            if (ascii == 'q')
                ascii = 0xAD; // a code whose character Qt would draw as nothing
        };
        forms::setFocus(probe->a);
        QTest::keyClick(probe->a, Qt::Key_Q);
        QTest::keyClick(probe->a, Qt::Key_X);
        QTest::keyClick(probe->a, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(probe->a, Qt::Key_Escape, Qt::ControlModifier | Qt::AltModifier);
        // The box holds the visible character that ansi::chr gives for 0xAD, not U+00AD itself.
        QCOMPARE(probe->a->text(), QString(ansi::chr(0xAD)) + "x");
        // KeyDown reports the key and KeyPress the character: the Q key is 81 in both cases of the
        // letter, while a small q is 113. The second number adds up the modifiers, 1 for Shift,
        // and 6 for Control and Alt together.
        QCOMPARE(log, QStringList({"down 81 0", "press 113", "down 88 0", "press 120", "down 13 1", "press 13",
                                   "down 27 6", "press 27"}));
    }

    // Text from an input method arrives as a commit and not as key presses, yet it must go through
    // the same KeyPress reaction as typed keys.
    void committedTextPassesTheKeyPressReaction()
    {
        QStringList log;
        forms::on(probe->a).KeyPress = [&](int& ascii) {
            log << QString("%1 after \"%2\"").arg(ansi::chr(ascii)).arg(probe->a->text());
            // Setting the code to 0 cancels the character. Here é becomes É, x is dropped and a
            // becomes A, so three characters in leave two in the box.
            ascii = ascii == 'x' ? 0 : ansi::upperCase(ascii);
        };
        forms::setFocus(probe->a);
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8("éxa"));
        QApplication::sendEvent(probe->a, &commit);
        // One character at a time, each in the box before the next one's reaction; x cancelled.
        QCOMPARE(probe->a->text(), QString::fromUtf8("ÉA"));
        QCOMPARE(log, QStringList({QString::fromUtf8("é after \"\""), QString::fromUtf8("x after \"É\""),
                                   QString::fromUtf8("a after \"É\"")}));
        QCOMPARE(probe->a->cursorPosition(), 2);
        // A character with no one-byte code has no key press and passes as it is.
        log.clear();
        // U+0D15 has no code in the ANSI page, so there is no number to hand to KeyPress.
        QInputMethodEvent other;
        other.setCommitString(QStringLiteral("\u0D15"));
        QApplication::sendEvent(probe->a, &other);
        QCOMPARE(probe->a->text(), QString::fromUtf8("ÉA\u0D15"));
        QVERIFY(log.isEmpty());
    }

    // Each row is repeated for the ways text can arrive. The expected text is given as font codes,
    // and the change count shows whether a conversion is a step of its own or part of the same
    // change.
    void malayalamBoxTakesUnicodeAsCodes_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("before"); // codes in the box already
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("changes");
        for (const auto& w : testsupport::arrivals) {
            const int how = int(w.how);
            // The consonant alone gives 0x49. The sign then arrives after it, but its code 0x73
            // must stand before it, so the box is rewritten to 73 49. That makes two changes for
            // two pieces.
            QTest::addRow("%s: the e sign goes before its consonant", w.name)
                << how << QString() << QStringList({"ക", "െ"}) << codes({0x73, 0x49}) << 2;
            // The new letter joins 5C 76, already in the box, into the single code B6. The 0x41
            // before them stays, and the replacement counts as one change.
            QTest::addRow("%s: a conjunct formed with the codes before the caret", w.name)
                << how << codes({0x41, 0x5C, 0x76}) << QStringList({"ന"}) << codes({0x41, 0xB6}) << 1;
            // A whole word in one piece must be one change, not one for each letter or code.
            QTest::addRow("%s: a word at once", w.name)
                << how << QString() << QStringList({"പ്രേമം"}) << codes({0x74, 0x7B, 0x5D, 0x61, 0x77}) << 1;
            // "A1 " keeps its codes 41 31 20, and the Malayalam after it becomes 73 73 49.
            QTest::addRow("%s: mixed text converts its Malayalam", w.name)
                << how << QString() << QStringList({"A1 കൈ"}) << codes({0x41, 0x31, 0x20, 0x73, 0x73, 0x49}) << 1;
            // A Tamil letter has no code in this font and must come through unchanged instead of
            // being dropped.
            QTest::addRow("%s: text that is not Malayalam stays", w.name)
                << how << QString() << QStringList({"க"}) << QString("க") << 1;
        }
        // Keys and commits only: a paste or a drop reaches the box before it is converted, and so is a
        // change even where no code changes.
        for (const auto& w : {testsupport::arrivals[0], testsupport::arrivals[1]})
            QTest::addRow("%s: a ZWNJ changes nothing, and keeps the virama visible", w.name)
                << int(w.how) << QString() << QStringList({"ന", "്", "\u200C", "ന"}) << codes({0x5C, 0x76, 0x5C}) << 3;
    }
    // In the ZWNJ rows the pieces give 5C, then 76, then nothing, then 5C: four pieces but three
    // changes. Without the ZWNJ the last letter would join the codes before it, as in the conjunct
    // row.
    void malayalamBoxTakesUnicodeAsCodes()
    {
        // The way of arrival travels through the table as an int and is cast back to Arrival when
        // the text is entered.
        QFETCH(int, how);
        QFETCH(QString, before);
        QFETCH(QStringList, pieces);
        QFETCH(QString, after);
        QFETCH(int, changes);
        QLineEdit* box = probe->a;
        box->setFont(forms::font("ML-TTKarthika", 12));
        forms::setMalayalamInput(box);
        // Written before the Change reaction is set, so the starting text is not counted.
        box->setText(before);
        int changed = 0;
        forms::on(box).Change = [&] { ++changed; };
        forms::setFocus(box);
        // Puts the caret at the end with nothing selected, so that the pieces are added to the
        // starting text and do not replace it.
        box->end(false);
        for (const QString& piece : pieces)
            testsupport::enterText(box, Arrival(how), piece);
        // Compared as hex because the codes would show as unrelated Latin characters in a failure
        // message.
        QCOMPARE(hex(box->text()), hex(after));
        // The caret is counted in codes, not in the Unicode characters entered, and has to stand
        // after the last code.
        QCOMPARE(box->cursorPosition(), int(after.size()));
        QCOMPARE(changed, changes);
        // Drawn with the Malayalam font's own glyphs: nothing of it missing from the font.
        if (ansi::toBytes(after))
            for (QChar c : box->text())
                QVERIFY2(QFontMetrics(box->font()).inFontUcs4(c.unicode()), qPrintable(hex(QString(c))));
    }

    // Here the caret is not at the end, so a conversion must leave the codes around it alone and
    // put the caret back in the right place.
    void malayalamBoxEditsWhatItShows()
    {
        QLineEdit* box = probe->a;
        forms::setMalayalamInput(box);
        forms::setFocus(box);
        // Codes written by the program are kept as they are. Only Unicode Malayalam is converted.
        box->setText(codes({0x49, 0x20, 0x49})); // ക ക
        // Typed after the first word: the sign goes before its consonant, the caret after what was typed.
        box->setCursorPosition(1);
        testsupport::enterText(box, Arrival::Key, "െ");
        QCOMPARE(hex(box->text()), hex(codes({0x73, 0x49, 0x20, 0x49})));
        // One character was typed at position 1, but the caret belongs after the moved pair 73 49,
        // at position 2.
        QCOMPARE(box->cursorPosition(), 2);
        // Backspace removes one code, the 0x49 just before the caret, and not the pair. The 0x73
        // left alone is not converted again.
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(hex(box->text()), hex(codes({0x73, 0x20, 0x49})));
        // Typed over a selection: it replaces it.
        box->setSelection(2, 1);
        // The selection covers the last 0x49, which 0x61 replaces. The 0x73 and the space before
        // it stay.
        testsupport::enterText(box, Arrival::Commit, "മ");
        QCOMPARE(hex(box->text()), hex(codes({0x73, 0x20, 0x61})));
        // Pasted in the middle: the caret after what was pasted.
        box->setCursorPosition(1);
        testsupport::enterText(box, Arrival::Paste, "ക");
        QCOMPARE(hex(box->text()), hex(codes({0x73, 0x49, 0x20, 0x61})));
        QCOMPARE(box->cursorPosition(), 2);
        // Written by the program.
        box->setText(QStringLiteral("വീട്"));
        // setText from the program converts too, so Unicode text never stays in the box just
        // because no one typed it.
        QCOMPARE(hex(box->text()), hex(codes({0x68, 0x6F, 0x53, 0x76})));
    }

    // While text is being composed, the box must already show font codes, since its font draws
    // those and not Unicode Malayalam.
    void malayalamBoxShowsACompositionAsCodes()
    {
        QLineEdit* box = probe->a;
        PreeditSpy spy;
        box->installEventFilter(&spy); // before the forms layer's own filter, so it sees what the box gets
        forms::setMalayalamInput(box);
        int changed = 0;
        forms::on(box).Change = [&] { ++changed; };
        forms::setFocus(box);
        // The same attributes go with both compositions. For the first, which has one character,
        // the underline and the caret at 2 reach past the end of the text.
        const QList<QInputMethodEvent::Attribute> underlined{{QInputMethodEvent::TextFormat, 0, 2, QTextCharFormat()},
                                                             {QInputMethodEvent::Cursor, 2, 1, QVariant()}};
        for (const char* composing : {"ക", "കെ"}) {
            QInputMethodEvent e(QString::fromUtf8(composing), underlined);
            QApplication::sendEvent(box, &e);
        }
        // The final event has an empty preedit and carries the text as its commit, which is why
        // the last entry the spy records is empty.
        QInputMethodEvent done(QString(), {});
        done.setCommitString(QStringLiteral("കെ"));
        QApplication::sendEvent(box, &done);
        QCOMPARE(spy.shown, QStringList({codes({0x49}), codes({0x73, 0x49}), QString()}));
        QCOMPARE(hex(box->text()), hex(codes({0x73, 0x49})));
        // Composing raises no Change. Only the commit does, and it does so once although it puts
        // two codes in the box.
        QCOMPARE(changed, 1);
    }

    // Focus reactions follow moves between controls. They must not follow the window losing and
    // regaining the activation, or a reaction that opens a message box would set itself off again.
    void gotFocusFromUserAndProgramButNotFromReactivation()
    {
        int got = 0, lost = 0;
        forms::on(probe->b).GotFocus = [&] { ++got; };
        forms::on(probe->b).LostFocus = [&] { ++lost; };
        forms::setFocus(probe->a);
        QTest::keyClick(probe->a, Qt::Key_Tab);
        QVERIFY(testsupport::focused(probe->b));
        QCOMPARE(got, 1);

        // A message box takes the activation away and gives it back: no focus reactions.
        forms::MsgBox("hello");
        // The window system gives the activation back in its own time, so this waits for it before
        // the counts are checked.
        QTRY_VERIFY(QApplication::activeWindow() == probe);
        QCOMPARE(got, 1);
        QCOMPARE(lost, 0);

        forms::setFocus(probe->a);
        // The program's own setFocus raises LostFocus before it returns, so no events need
        // processing here.
        QCOMPARE(lost, 1);
        forms::setFocus(probe->b);
        QCOMPARE(got, 2);
    }

    void focusComingBackFromAnotherWindow_data()
    {
        // An empty name means that nothing is clicked before the window becomes active again.
        QTest::addColumn<QString>("clicked"); // in the inactive window, before it is active again
        QTest::addColumn<QStringList>("log");
        QTest::newRow("nothing: the same control") << QString() << QStringList();
        QTest::newRow("the same control") << "TextA" << QStringList();
        QTest::newRow("another control") << "TextB" << QStringList({"lost A", "got B"});
        // TextC gets the focus, but only the boxes with reactions can log, so the loss from TextA
        // is the single entry.
        QTest::newRow("a control with no reactions") << "TextC" << QStringList({"lost A"});
    }
    // Reactions are held back while another window is active. On return the control that had the
    // focus before is compared with the one that has it now.
    void focusComingBackFromAnotherWindow()
    {
        QFETCH(QString, clicked);
        QFETCH(QStringList, log);
        QStringList seen;
        forms::on(probe->a).GotFocus = [&] { seen << "got A"; };
        forms::on(probe->a).LostFocus = [&] { seen << "lost A"; };
        forms::on(probe->b).GotFocus = [&] { seen << "got B"; };
        forms::on(probe->b).LostFocus = [&] { seen << "lost B"; };
        // Going through TextB first makes TextA's focus a real move. The entries this causes are
        // cleared before the part under test.
        forms::setFocus(probe->b);
        forms::setFocus(probe->a);
        seen.clear();

        auto* other = forms::Show<Other>();
        QVERIFY(QTest::qWaitForWindowActive(other));
        // Focus in the other window must not count as TextA losing its own, so the log is still
        // empty after this.
        QTest::mouseClick(other->box, Qt::LeftButton);
        QVERIFY(testsupport::focused(other->box));
        QVERIFY(seen.isEmpty());
        if (!clicked.isEmpty())
            QTest::mouseClick(testsupport::control(probe, clicked), Qt::LeftButton);
        // The window comes to the front as a window manager brings it on a click.
        probe->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(probe));
        QWidget* expected = clicked.isEmpty() ? probe->a : testsupport::control(probe, clicked);
        // Focus may settle slightly after activation, so the check is retried until it does.
        QTRY_COMPARE(QApplication::focusWidget(), expected);
        QCOMPARE(seen.join(", "), log.join(", "));
    }

    void programFocusAfterMessageBoxIsImmediate()
    {
        int got = 0;
        forms::on(probe->c).GotFocus = [&] { ++got; };
        forms::setFocus(probe->a);
        forms::MsgBox("notice", forms::MsgIcon::Information, "Vocara");
        forms::setFocus(probe->c); // right after the box closes, before any event is processed
        // Checked without waiting. A GotFocus that came only with later events would fail here,
        // even though the message box has only just given up the activation.
        QCOMPARE(got, 1);
        QVERIFY(testsupport::focused(probe->c));
    }

    // Hiding the focused box must not pass the focus to the next control in tab order, as that
    // would run its GotFocus unasked.
    void hidingTheFocusedControlHandsFocusToItsContainer()
    {
        int got = 0;
        forms::on(probe->b).GotFocus = [&] { ++got; };
        forms::on(probe->c).GotFocus = [&] { ++got; };
        forms::on(probe->button).GotFocus = [&] { ++got; };
        forms::setFocus(probe->a);
        forms::setVisible(probe->a, false);
        QCOMPARE(QApplication::focusWidget(), probe->frame);
        // TextB is next in the order, but the focus went to the frame, so none of the three
        // counting controls reacted.
        QCOMPARE(got, 0);

        // Tab passes over the hidden control and wraps within the window.
        forms::setFocus(probe->c);
        QTest::keyClick(probe->c, Qt::Key_Tab);
        // From TextC, the last in order, Tab wraps to TextA, which is hidden, and so goes on to
        // TextB.
        QVERIFY(testsupport::focused(probe->b));
    }

    void enterAndSpaceClickTheFocusedButton()
    {
        int clicks = 0;
        forms::on(probe->button).Click = [&] { ++clicks; };
        forms::setFocus(probe->button);
        QTest::keyClick(probe->button, Qt::Key_Return);
        QTest::keyClick(probe->button, Qt::Key_Space);
        QCOMPARE(clicks, 2);
        // Enter in a box clicks no button.
        forms::setFocus(probe->a);
        QTest::keyClick(probe->a, Qt::Key_Return);
        QCOMPARE(clicks, 2);
    }

    void oneInstancePerWindow()
    {
        probe->a->setText("kept");
        // Show for a loaded window gives back the same instance. It does not load it again, so the
        // load count stays 1 and the typed text is kept.
        QCOMPARE(forms::Show<Probe>(), probe);
        QCOMPARE(probe->loads, 1);
        QCOMPARE(probe->a->text(), QString("kept"));

        probe->Unload();
        // The counter is read straight after Unload, so the object must still exist at this point,
        // though Find no longer returns it.
        QCOMPARE(probe->unloads, 1);
        QCOMPARE(forms::Find<Probe>(), nullptr);
        testsupport::settle();
        Probe* again = forms::Show<Probe>();
        QVERIFY(again->a->text().isEmpty());
        QCOMPARE(again->loads, 1);
        // The member has to follow the new window, because the old one is unloaded.
        probe = again;
    }

    // The window's close box must take the same path as Unload, leaving nothing for Find to
    // return.
    void closeBoxUnloadsAndEndClosesEverything()
    {
        auto* other = forms::Show<Other>();
        other->close();
        QCOMPARE(forms::Find<Other>(), nullptr);

        forms::Show<Other>();
        // Both Probe and a new Other are loaded here, so End has more than one window to close.
        // The tests after this one still open windows, so Show has to work after End as well.
        forms::End();
        QVERIFY(forms::programEnded());
        QVERIFY(forms::loadedForms().isEmpty());
        testsupport::settle();
    }

    void windowIsCentredAndSized()
    {
        // Sizes are given in units of 15 to a pixel: 6000 / 15 = 400 and 3000 / 15 = 200.
        QCOMPARE(probe->size(), QSize(400, 200));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The margins leave room for window frames and rounding. The vertical one is wider because
        // a title bar shifts the client area down.
        QVERIFY(qAbs(probe->geometry().center().x() - screen.center().x()) <= 20);
        QVERIFY(qAbs(probe->geometry().center().y() - screen.center().y()) <= 40);
        QVERIFY(!(probe->windowFlags() & Qt::WindowMaximizeButtonHint));
    }

    void messageBoxService()
    {
        QString seenTitle, seenText;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        // Reads the box while it is open, then clicks OK so that MsgBox can return.
        forms::setMessageBoxAnswerer([&](QMessageBox* box) {
            seenTitle = box->windowTitle();
            seenText = box->text();
            seenIcon = box->icon();
            box->button(QMessageBox::Ok)->click();
        });
        // Neither icon nor title is given, so the defaults show: no icon, and the title Vocara.
        forms::MsgBox("Invalid pattern");
        QCOMPARE(seenTitle, QString("Vocara"));
        QCOMPARE(seenText, QString("Invalid pattern"));
        QCOMPARE(seenIcon, QMessageBox::NoIcon);
        forms::MsgBox("found", forms::MsgIcon::Information, "Vocara");
        QCOMPARE(seenIcon, QMessageBox::Information);
        // The answerer above refers to local variables of this test, so it must be replaced before
        // they go out of scope.
        testsupport::answerMessageBoxes();
    }

    void mousePointer()
    {
        forms::setMousePointer(11);
        // Qt keeps override cursors on a stack. Setting 11 twice must push just one, or the single
        // reset to 0 below would leave a wait cursor behind.
        forms::setMousePointer(11);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QCOMPARE(forms::mousePointer(), 11);
        forms::setMousePointer(0);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(forms::mousePointer(), 0);
    }

    void programFolderIgnoresTheCurrentDirectory()
    {
        const QString before = QDir::currentPath();
        // Moves the current directory away from the program, so that a path taken from it would
        // differ. It is shared by the whole process and is therefore put back at the end.
        QDir::setCurrent(QDir::rootPath());
        QCOMPARE(forms::appPath(), testsupport::programFolder());
        QDir::setCurrent(before);
    }

    void everyAnsiCodeRoundTrips()
    {
        // Each of the 256 codes must have a character of its own, or text read from bytes could
        // not be written back unchanged.
        for (int code = 0; code < 256; ++code)
            QCOMPARE(ansi::code(ansi::chr(code)), std::optional<int>(code));
        QCOMPARE(ansi::chr(0x80), QChar(0x20AC));
        // A code with no character assigned in the page maps to the code point of the same number,
        // so it still survives the round trip.
        QCOMPARE(ansi::chr(0x81), QChar(0x81));
        QCOMPARE(ansi::chr(0xAD), QChar(ansi::SoftHyphenStandIn));
        QCOMPARE(ansi::code(QChar(0xAD)), std::optional<int>(0xAD));
        QCOMPARE(ansi::code(QChar(0x0D15)), std::nullopt);
        // The euro sign takes three bytes in UTF-8 but becomes the single byte 0x80 here, so the
        // result is two bytes long.
        QCOMPARE(ansi::toBytes(QString::fromUtf8("a€")), std::optional<QByteArray>(QByteArray("a\x80")));
    }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included below it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestForms)
#include "test_forms.moc"
