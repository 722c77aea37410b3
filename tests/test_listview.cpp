// The report list: order of adding, sub-items, selection, visibility and focus.
#include "forms/forms.h"
#include "listview/listview.h"
#include "testsupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

namespace {

// Both lists lie in the same rectangle under the text box, so a test shows one at a time; words
// starts hidden. Positions and widths are given in units of which 15 make a pixel.
class Window : public forms::Form {
public:
    Window()
        : forms::Form(QStringLiteral("Window"),
                      {.caption = QStringLiteral("List"), .clientWidth = 6000, .clientHeight = 4500})
    {
        pane = forms::Frame(this, QStringLiteral("Frame1"), {0, 0, 6000, 4500}, QColor());
        box = forms::TextBox(pane, QStringLiteral("Text1"), {0, 0, 3000, 315}, QFont(), {}, {});
        // A width of 0 hides the column. Here the code is the item's text and the word is sub-item
        // 1; in the second list it is the other way round.
        list = new listview::ListView(pane, QStringLiteral("ListView1"), {0, 400, 6000, 3000},
                                      {{QStringLiteral("Code"), 0}, {QStringLiteral("English Word"), 10000}}, QFont(),
                                      {}, Qt::white);
        // The other layout: the word first, the code in a hidden second column.
        words = new listview::ListView(pane, QStringLiteral("Words"), {0, 400, 6000, 3000},
                                       {{QStringLiteral("N"), 10000}, {QString(), 0}}, QFont(), {}, Qt::white);
        words->hide();
        forms::setTabOrder({box, list, words});
    }
    QWidget* pane;
    QLineEdit* box;
    listview::ListView* list;
    listview::ListView* words;
};

// The order matters to the expected rows: CHERRY and CITRUS, rows 3 and 4, share their first
// letter, so typing C and typing CI must end on different rows, and no word begins with Z.
const QStringList Fruit = {"APPLE", "BANANA", "CHERRY", "CITRUS", "DATE", "FIG", "GRAPE", "KIWI"};

// The rows the view paints highlighted, from 0: past its text a row shows the list's own white
// unless it is highlighted.
QList<int> paintedRows(listview::ListView* list)
{
    // Works on a picture of the viewport, so it tells what the user would see even if the
    // selection model says something else.
    const QImage shot = list->viewport()->grab().toImage();
    QList<int> rows;
    for (int r = 0; r < list->model()->rowCount(); ++r) {
        // The row is measured in the column that is shown: column 1 when column 0 is hidden,
        // otherwise column 0.
        const int y = list->visualRect(list->model()->index(r, list->isColumnHidden(0) ? 1 : 0)).center().y();
        // The visible column is 10000 / 15 = 666 pixels wide and the list 6000 / 15 = 400, so a
        // point 4 pixels from the right edge still lies inside the row, well past these short
        // words.
        if (shot.pixelColor(list->viewport()->width() - 4, y) != QColor(Qt::white))
            rows << r;
    }
    return rows;
}

} // namespace

// Qt Test calls init and cleanup around each test, and around each data row of a test, so every
// case starts with a new window and empty lists. Items and rows of the form's own interface count
// from 1, while Qt's model rows count from 0, hence the many differences of one.
class TestListView : public QObject {
    Q_OBJECT
    Window* w = nullptr;

private slots:
    void init()
    {
        forms::initialise();
        w = forms::Show<Window>();
        // Keys and focus changes reach a widget reliably once its window is active, so no test
        // begins before that.
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    void cleanup()
    {
        w->Unload();
        testsupport::settle();
    }

    void itemsKeepTheOrderOfAddingWithTheirSubItems()
    {
        auto items = w->list->ListItems();
        // An item is added and cleared first, to prove that Clear also drops the selection that
        // came with the first item.
        items.Add("9").ListSubItems().Add("OLD");
        items.Clear();
        QVERIFY(!w->list->SelectedItem());
        // Neither sorting by number nor sorting by word would keep this order: 3 comes before 20,
        // and APPLE before ZEBRA.
        items.Add("20");
        items(items.Count()).ListSubItems().Add("ZEBRA");
        items.Add("3");
        items(items.Count()).ListSubItems().Add("APPLE");
        QCOMPARE(items.Count(), 2);
        QCOMPARE(items(1).Text(), QString("20"));
        QCOMPARE(items(1).ListSubItems().Text(1), QString("ZEBRA"));
        QCOMPARE(items(2).Text(), QString("3"));
        QCOMPARE(items(2).ListSubItems().Text(1), QString("APPLE"));
        // The first item added to an empty list is the selected one.
        QCOMPARE(w->list->SelectedItem()->Index(), 1);
        // The view shows them in that order, never sorted, and the zero-width column is not seen.
        testsupport::settle();
        QCOMPARE(w->list->model()->rowCount(), 2);
        QCOMPARE(w->list->model()->index(1, 1).data().toString(), QString("APPLE"));
        QVERIFY(w->list->isColumnHidden(0));
        QCOMPARE(w->list->columnWidth(1), 10000 / 15);
    }

    void selectionFollowsProgramAndUser()
    {
        auto items = w->list->ListItems();
        for (int i = 1; i <= 5; ++i)
            items.Add(QString::number(i));
        // The choice made by the program must also be where the keys start from: Down goes from 3
        // to 4, not from 1 to 2.
        items(3).setSelected(true);
        QCOMPARE(w->list->SelectedItem()->Index(), 3);
        forms::setFocus(w->list);
        QTest::keyClick(w->list, Qt::Key_Down);
        QCOMPARE(w->list->SelectedItem()->Index(), 4);
        QTest::keyClick(w->list, Qt::Key_Home);
        QCOMPARE(w->list->SelectedItem()->Index(), 1);
    }

    void theHighlightedRowIsTheOneTaken_data()
    {
        QTest::addColumn<bool>("codeFirst");
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<int>("clickRow"); // from 1, 0 for none; clicked after the keys
        QTest::addColumn<QTestEventList>("keysAfter");
        QTest::addColumn<int>("row"); // from 1
        const auto keys = [](Qt::Key key, int times = 1) {
            QTestEventList list;
            for (int i = 0; i < times; ++i)
                list.addKeyClick(key);
            return list;
        };
        const auto typed = [](const QString& text) {
            QTestEventList list;
            list.addKeyClicks(text);
            return list;
        };
        const QTestEventList none;
        // Starting on row 1, three times Down gives row 4 and Up brings it back to 3.
        QTestEventList downUp = keys(Qt::Key_Down, 3);
        downUp.addKeyClick(Qt::Key_Up);
        QTestEventList endHome = keys(Qt::Key_End);
        endHome.addKeyClick(Qt::Key_Home);
        QTestEventList endPageUp = keys(Qt::Key_End);
        endPageUp.addKeyClick(Qt::Key_PageUp);
        // Every case runs in both layouts with the same expected row, so which column is hidden
        // must make no difference to keys or mouse.
        for (bool codeFirst : {true, false}) {
            const char* layout = codeFirst ? "code hidden first" : "code hidden second";
            QTest::addRow("%s: no key", layout) << codeFirst << none << 0 << none << 1;
            QTest::addRow("%s: Down 6", layout) << codeFirst << keys(Qt::Key_Down, 6) << 0 << none << 7;
            // Nine steps from row 1 would lead to row 10; the selection stops at the last of the 8
            // rows.
            QTest::addRow("%s: Down past the end", layout) << codeFirst << keys(Qt::Key_Down, 9) << 0 << none << 8;
            QTest::addRow("%s: Down 3, Up", layout) << codeFirst << downUp << 0 << none << 3;
            QTest::addRow("%s: End", layout) << codeFirst << keys(Qt::Key_End) << 0 << none << 8;
            QTest::addRow("%s: End, Home", layout) << codeFirst << endHome << 0 << none << 1;
            // All 8 rows fit into one page, so Page Down reaches the last row and Page Up, from
            // the end, the first.
            QTest::addRow("%s: Page Down", layout) << codeFirst << keys(Qt::Key_PageDown) << 0 << none << 8;
            QTest::addRow("%s: End, Page Up", layout) << codeFirst << endPageUp << 0 << none << 1;
            QTest::addRow("%s: typing C", layout) << codeFirst << typed("C") << 0 << none << 3;
            // The two letters must be taken as one search: C alone stops at CHERRY, and CI moves
            // on to CITRUS. With the code hidden first, the search has to look at the words, since
            // the codes are digits.
            QTest::addRow("%s: typing CI", layout) << codeFirst << typed("CI") << 0 << none << 4;
            QTest::addRow("%s: typing a letter no word begins with", layout)
                << codeFirst << typed("Z") << 0 << none << 1;
            QTest::addRow("%s: click", layout) << codeFirst << none << 5 << none << 5;
            QTest::addRow("%s: Down 2, click", layout) << codeFirst << keys(Qt::Key_Down, 2) << 1 << none << 1;
            // The key after the click must go on from the clicked row, 5 to 6, and not from where
            // the selection stood before.
            QTest::addRow("%s: click, Down", layout) << codeFirst << none << 5 << keys(Qt::Key_Down) << 6;
        }
    }
    void theHighlightedRowIsTheOneTaken()
    {
        QFETCH(bool, codeFirst);
        QFETCH(QTestEventList, keys);
        QFETCH(int, clickRow);
        QFETCH(QTestEventList, keysAfter);
        QFETCH(int, row);
        listview::ListView* list = codeFirst ? w->list : w->words;
        forms::setVisible(w->list, codeFirst);
        forms::setVisible(w->words, !codeFirst);
        auto items = list->ListItems();
        for (int i = 0; i < Fruit.size(); ++i) {
            const QString code = QString::number(i + 1);
            // The code equals the row number, so sub-item 1 of row 5 is DATE in one layout and 5
            // in the other.
            items.Add(codeFirst ? code : Fruit[i]).ListSubItems().Add(codeFirst ? Fruit[i] : code);
        }
        QString taken;
        // Reads the selected item at the moment Return arrives, as a program would to open the
        // chosen word. Other keys leave taken alone.
        forms::on(list).KeyDown = [&](int key, int) {
            if (key == forms::KeyReturn)
                taken = list->SelectedItem()->ListSubItems().Text(1);
        };
        forms::on(list).DblClick = [&] { taken = list->SelectedItem()->ListSubItems().Text(1); };
        // Takes a row counted from 1 and aims at the visible column, so the click lands on
        // something the user could hit.
        const auto rowCentre = [&](int r) {
            return list->visualRect(list->model()->index(r - 1, codeFirst ? 1 : 0)).center();
        };

        forms::setFocus(list);
        testsupport::settle();
        keys.simulate(list);
        if (clickRow > 0)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(clickRow));
        keysAfter.simulate(list);

        // From here the same row must be named by the selection model, the painted picture, the
        // current index and SelectedItem. Any two of them could drift apart, and the user would
        // then open a row other than the highlighted one.
        const QModelIndexList selected = list->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected[0].row(), row - 1);
        QCOMPARE(paintedRows(list), QList<int>({row - 1}));
        QCOMPARE(list->currentIndex().row(), row - 1);
        // Qt's own key search matches in the column of the current index, so that index must not
        // rest on the hidden one.
        QVERIFY(!list->isColumnHidden(list->currentIndex().column()));
        QCOMPARE(list->SelectedItem()->Index(), row);
        QVERIFY(items(row).Selected());
        const QString expected = codeFirst ? Fruit[row - 1] : QString::number(row);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(taken, expected);
        // Emptied so that the double click has to fill it again; the text left by Return would
        // otherwise satisfy the last check.
        taken.clear();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowCentre(row));
        QCOMPARE(taken, expected);
    }

    void theProgramsChoiceIsHighlightedToo()
    {
        auto items = w->list->ListItems();
        for (int i = 0; i < Fruit.size(); ++i)
            items.Add(QString::number(i + 1)).ListSubItems().Add(Fruit[i]);
        items(6).setSelected(true);
        forms::setFocus(w->list);
        // Giving the list focus must not move the choice back to the first row. If nothing were
        // selected, value(0) would yield an invalid index with row -1, and the check would fail
        // without reading past the end.
        QCOMPARE(w->list->selectionModel()->selectedRows().value(0).row(), 5);
        QCOMPARE(paintedRows(w->list), QList<int>({5}));
        QTest::keyClick(w->list, Qt::Key_Down);
        QCOMPARE(w->list->SelectedItem()->Index(), 7);
        QVERIFY(!items(6).Selected());
        // Emptied and filled again, the first item is the selected one once more.
        items.Clear();
        QVERIFY(w->list->selectionModel()->selectedRows().isEmpty());
        items.Add("9").ListSubItems().Add("ONE");
        items.Add("10").ListSubItems().Add("TWO");
        QCOMPARE(w->list->SelectedItem()->Index(), 1);
        testsupport::settle();
        QCOMPARE(w->list->selectionModel()->selectedRows().value(0).row(), 0);
        // Down must reach TWO, the second item, so the position the keys start from has to be
        // reset by the refill as well, not left at the old row 7.
        QTest::keyClick(w->list, Qt::Key_Down);
        QCOMPARE(w->list->SelectedItem()->ListSubItems().Text(1), QString("TWO"));
    }

    void hiddenListIsOutOfTheTabOrderAndTakesNoKeys()
    {
        int keys = 0;
        forms::on(w->list).KeyDown = [&](int, int) { ++keys; };
        w->list->ListItems().Add("1");
        forms::setFocus(w->list);
        QTest::keyClick(w->list, Qt::Key_Down);
        QCOMPARE(keys, 1);
        forms::setVisible(w->list, false);
        // Hiding the focused list hands focus to the pane that holds it, not to the next control
        // in the tab order.
        QCOMPARE(QApplication::focusWidget(), w->pane);
        forms::setFocus(w->box);
        // Both lists after the box in the tab order are hidden now, so Tab must pass over them,
        // and the key count stays at 1.
        QTest::keyClick(w->box, Qt::Key_Tab);
        QVERIFY(!testsupport::focused(w->list));
        QCOMPARE(keys, 1);
        // Shown again it still holds its items.
        forms::setVisible(w->list, true);
        QCOMPARE(w->list->ListItems().Count(), 1);
    }

    void doubleClickAndLostFocusReach()
    {
        int doubles = 0, lost = 0;
        forms::on(w->list).DblClick = [&] { ++doubles; };
        forms::on(w->list).LostFocus = [&] { ++lost; };
        w->list->ListItems().Add("1").ListSubItems().Add("ONE");
        testsupport::settle();
        forms::setFocus(w->list);
        // Column 1 is used because column 0 has no width to click on.
        const QRect r = w->list->visualRect(w->list->model()->index(0, 1));
        QTest::mouseDClick(w->list->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(doubles, 1);
        // Clicking the text box takes focus away from the list, which must report the loss exactly
        // once.
        QTest::mouseClick(w->box, Qt::LeftButton);
        QCOMPARE(lost, 1);
    }

    void manyItemsFillAtOnce()
    {
        auto items = w->list->ListItems();
        for (int i = 0; i < 20000; ++i)
            items.Add(QString::number(i)).ListSubItems().Add("WORD");
        QCOMPARE(items.Count(), 20000);
        // Asks for the last item, counted from 1, so scrolling has to work right after the
        // filling, with no pause for the view to catch up.
        items(20000).EnsureVisible();
        QCOMPARE(w->list->model()->rowCount(), 20000);
    }
};

QTEST_MAIN(TestListView)
#include "test_listview.moc"
