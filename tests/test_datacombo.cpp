// The category box: rows from a recordset, BoundText both ways, and the click with its area.
#include "core/ado.h"
#include "datacombo/datacombo.h"
#include "forms/forms.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QtTest>

using datacombo::DataCombo;

namespace {

// One form with a single box on it. The list field and bound column are named before there is a
// row source, so a test only has to call setRowSource to fill the box.
class Window : public forms::Form {
public:
    Window()
        : forms::Form(QStringLiteral("Window"),
                      {.caption = QStringLiteral("Box"), .clientWidth = 5100, .clientHeight = 3000})
    {
        combo = new DataCombo(this, QStringLiteral("DataCombo1"), {2160, 120, 2535, 315}, QFont(),
                              QStringLiteral("DataCombo1"));
        combo->setListField(QStringLiteral("Category"));
        combo->setBoundColumn(QStringLiteral("Categorycode"));
    }
    DataCombo* combo;
};

// Rows in the order given; the field names are written in other letter cases than the box's.
const char* const Rows = "with t(CATEGORYCODE, category, other) as (values (3, 'Bakery', 'x'), (1, 'Fruit', 'y'), "
                         "(7, null, 'z'), (null, 'Nameless', 'w'), (12, 'Fruit', 'v')) select * from t";

// The style works out where the arrow or the edit field lies, so the tests don't depend on one
// platform's look. The point is in the box's own coordinates, as QTest::mouseClick expects.
QPoint centreOf(DataCombo* combo, QStyle::SubControl part)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // initFrom fills only what every style option has, such as the rectangle and state. The fields
    // special to combo boxes are set by hand.
    option.editable = false;
    option.subControls = QStyle::SC_All;
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, part, combo).center();
}

// Reads the texts from the box itself, not from the recordset, so a stale or missing refill shows
// up.
QStringList shownRows(DataCombo* combo)
{
    QStringList rows;
    for (int i = 0; i < combo->count(); ++i)
        rows << combo->itemText(i);
    return rows;
}

} // namespace

class TestDataCombo : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Members are destroyed in reverse order: the recordset goes before the connection it was
    // given, and the connection before the directory that holds its file. Keep this order when
    // adding members.
    ado::Connection connection;
    ado::Recordset rows;
    Window* w = nullptr;
    QList<int> clicks;

private slots:
    void initTestCase()
    {
        // An empty file is an empty store: the rows come from the statement alone.
        QFile store(dir.filePath("rows.db"));
        // Opening for writing creates the file with no bytes in it. It is closed again before the
        // connection opens it.
        QVERIFY(store.open(QIODevice::WriteOnly));
        store.close();
        connection.Open("Data Source=" + store.fileName());
        rows.setActiveConnection(&connection);
    }

    // Each test, and each data row, gets the recordset opened afresh and a new window. The tests
    // send key and mouse input, so the window must be active first.
    void init()
    {
        forms::initialise();
        rows.Open(Rows);
        w = forms::Show<Window>();
        QVERIFY(QTest::qWaitForWindowActive(w));
        clicks.clear();
        w->combo->Click = [this](int area) { clicks << area; };
    }

    // QtTest runs this after a failed test too. The window goes first, while the recordset its box
    // may refer to is still open.
    void cleanup()
    {
        w->Unload();
        testsupport::settle();
        if (rows.State() == ado::adStateOpen)
            rows.Close();
    }

    void listsTheRowsInTheirOrderLeavingThePosition()
    {
        DataCombo* combo = w->combo;
        QCOMPARE(combo->Text(), QString("DataCombo1"));
        // Moves off the first row before the box is filled. Filling has to visit each row, so the
        // position of 1 checked below shows that the box puts the cursor back where it was.
        rows.MoveNext();
        combo->setRowSource(&rows);
        QCOMPARE(rows.position(), 1);
        QCOMPARE(combo->RowSource(), &rows);
        // The Null name keeps its place as an empty text and the two rows named Fruit both stay,
        // so row numbers in the box match those of the recordset.
        QCOMPARE(shownRows(combo), QStringList({"Bakery", "Fruit", "", "Nameless", "Fruit"}));
        // Nothing is chosen until BoundText is set or the user chooses; a Null code is not "".
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(combo->BoundText(), QString());
        QCOMPARE(combo->Text(), QString("DataCombo1"));
        QVERIFY(clicks.isEmpty());
    }

    // The codes in row order are 3, 1, 7, Null and 12, so "12" must land on row 4 although row 1
    // shows the same name.
    void boundTextChoosesTheRowWithThatCode_data()
    {
        QTest::addColumn<QString>("bound");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a code") << "1" << 1 << "Fruit";
        QTest::newRow("the second of two equal names") << "12" << 4 << "Fruit";
        QTest::newRow("a row without a name") << "7" << 2 << "";
        QTest::newRow("no such code") << "99" << -1 << "";
        QTest::newRow("the text is compared as it is") << " 1" << -1 << "";
        QTest::newRow("the empty text never finds a Null code") << "" << -1 << "";
    }

    void boundTextChoosesTheRowWithThatCode()
    {
        QFETCH(QString, bound);
        QFETCH(int, row);
        QFETCH(QString, shown);
        DataCombo* combo = w->combo;
        combo->setRowSource(&rows);
        // Choosing row 0 first means that an expected row of -1 has to come from a real
        // deselection, not from a box that was never set.
        combo->setBoundText("3");
        combo->setBoundText(bound);
        QCOMPARE(combo->currentIndex(), row);
        // BoundText hands back what was set even when no row matches: "99" stays "99" while the
        // row is -1 and the text is empty.
        QCOMPARE(combo->BoundText(), bound);
        QCOMPARE(combo->Text(), shown);
        QVERIFY(clicks.isEmpty());
    }

    // The box keeps the same recordset while its contents change. Code 1 is found again under its
    // new name, and once the recordset is closed a refill empties the list but leaves BoundText
    // alone.
    void refillReadsTheRowsAgainKeepingBoundText()
    {
        DataCombo* combo = w->combo;
        combo->setRowSource(&rows);
        combo->setBoundText("1");
        rows.Close();
        rows.Open("select 5 as categorycode, 'Dairy' as category union all select 1, 'Fruits and nuts'");
        combo->ReFill();
        QCOMPARE(shownRows(combo), QStringList({"Dairy", "Fruits and nuts"}));
        QCOMPARE(combo->Text(), QString("Fruits and nuts"));
        QCOMPARE(combo->BoundText(), QString("1"));
        rows.Close();
        combo->ReFill();
        QCOMPARE(combo->count(), 0);
        QCOMPARE(combo->BoundText(), QString("1"));
        combo->setRowSource(nullptr);
        QCOMPARE(combo->count(), 0);
    }

    void aMissingFieldIsAnError()
    {
        DataCombo* combo = w->combo;
        combo->setListField("Name");
        try {
            // The wrong name is accepted when it is set; the error is expected here, where the
            // fields are looked up, and its message must name the missing field.
            combo->setRowSource(&rows);
            QFAIL("no error");
        } catch (const ado::Error& e) {
            QVERIFY2(QString(e.what()).contains("Name"), e.what());
        }
    }

    void clicksNameTheirArea()
    {
        DataCombo* combo = w->combo;
        combo->setRowSource(&rows);
        combo->setBoundText("3");
        bool listOpenAtClick = false;
        // Replaces the handler from init to note also whether the list was already open when Click
        // ran.
        combo->Click = [&](int area) {
            clicks << area;
            listOpenAtClick = combo->view()->isVisible();
        };

        QTest::mouseClick(combo, Qt::LeftButton, {}, centreOf(combo, QStyle::SC_ComboBoxArrow));
        QCOMPARE(clicks, QList<int>({datacombo::AreaButton}));
        QVERIFY(listOpenAtClick);
        QAbstractItemView* list = combo->view();
        // A release soon after the opening press is taken for the end of that press.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(clicks, QList<int>({datacombo::AreaButton, datacombo::AreaList}));
        QCOMPARE(combo->BoundText(), QString("1"));

        clicks.clear();
        // The edit field opens the list just as the arrow does but reports its own area. Escape is
        // then sent to the list, which is what has to close.
        QTest::mouseClick(combo, Qt::LeftButton, {}, centreOf(combo, QStyle::SC_ComboBoxEditField));
        QCOMPARE(clicks, QList<int>({datacombo::AreaEdit}));
        QTest::keyClick(list, Qt::Key_Escape);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(combo->BoundText(), QString("1")); // leaving the list chooses nothing

        // A choice with the keyboard is a choice from the list.
        clicks.clear();
        forms::setFocus(combo);
        // With the list closed, Down moves from row 1 to row 2, whose code is 7. The right click
        // after it must add no entry, so the count stays at 1.
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(clicks, QList<int>({datacombo::AreaList}));
        QCOMPARE(combo->BoundText(), QString("7"));
        QTest::mouseClick(combo, Qt::RightButton, {}, centreOf(combo, QStyle::SC_ComboBoxEditField));
        QCOMPARE(clicks.size(), 1);
    }
};

// Provides the QApplication that widgets need. The .moc file is included because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TestDataCombo)
#include "test_datacombo.moc"
