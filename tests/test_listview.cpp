// The report list: order of adding, sub-items, selection, visibility and focus.
#include "forms/forms.h"
#include "listview/listview.h"
#include "testsupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

namespace {

class Window : public forms::Form {
public:
    Window()
        : forms::Form(QStringLiteral("Window"), {.caption = QStringLiteral("List"), .clientWidth = 6000,
                                                 .clientHeight = 4500})
    {
        pane = forms::Frame(this, QStringLiteral("Frame1"), {0, 0, 6000, 4500}, QColor());
        box = forms::TextBox(pane, QStringLiteral("Text1"), {0, 0, 3000, 315}, QFont(), {}, {});
        list = new listview::ListView(pane, QStringLiteral("ListView1"), {0, 400, 6000, 3000},
                                      {{QStringLiteral("Code"), 0}, {QStringLiteral("English Word"), 10000}},
                                      QFont(), {}, Qt::white);
        forms::setTabOrder({box, list});
    }
    QWidget* pane;
    QLineEdit* box;
    listview::ListView* list;
};

} // namespace

class TestListView : public QObject {
    Q_OBJECT
    Window* w = nullptr;

private slots:
    void init()
    {
        forms::initialise();
        w = forms::Show<Window>();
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
        items.Add("9").ListSubItems().Add("OLD");
        items.Clear();
        QVERIFY(!w->list->SelectedItem());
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
        items(3).setSelected(true);
        QCOMPARE(w->list->SelectedItem()->Index(), 3);
        forms::setFocus(w->list);
        QTest::keyClick(w->list, Qt::Key_Down);
        QCOMPARE(w->list->SelectedItem()->Index(), 4);
        QTest::keyClick(w->list, Qt::Key_Home);
        QCOMPARE(w->list->SelectedItem()->Index(), 1);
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
        QCOMPARE(QApplication::focusWidget(), w->pane);
        forms::setFocus(w->box);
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
        const QRect r = w->list->visualRect(w->list->model()->index(0, 1));
        QTest::mouseDClick(w->list->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(doubles, 1);
        QTest::mouseClick(w->box, Qt::LeftButton);
        QCOMPARE(lost, 1);
    }

    void manyItemsFillAtOnce()
    {
        auto items = w->list->ListItems();
        for (int i = 0; i < 20000; ++i)
            items.Add(QString::number(i)).ListSubItems().Add("WORD");
        QCOMPARE(items.Count(), 20000);
        items(20000).EnsureVisible();
        QCOMPARE(w->list->model()->rowCount(), 20000);
    }
};

QTEST_MAIN(TestListView)
#include "test_listview.moc"
