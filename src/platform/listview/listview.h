#pragma once
// A report list: items with a text and sub-items, in the order they were added, shown in columns.
// Adding is cheap: the view learns of new rows in one batch, so filling tens of thousands of
// items stays fast.
#include "forms/forms.h"

#include <QAbstractTableModel>
#include <QTreeView>

#include <optional>
#include <vector>

namespace listview {

class ListView;

struct Column {
    QString header;
    int widthTwips;
};

class ListSubItems {
public:
    // The first sub-item added is sub-item 1, shown in column 2.
    void Add(const QString& text);
    void Add(QStringView text);
    QString Text(int index) const; // index from 1; empty when there is none
    int Count() const;

private:
    friend class ListItem;
    ListSubItems(ListView* v, int r) : view(v), row(r) { }
    ListView* view;
    int row;
};

// An item, known by its position.
class ListItem {
public:
    QString Text() const;
    listview::ListSubItems ListSubItems() const { return {view, row}; }
    // Makes the item the list's selected item.
    void setSelected(bool selected);
    bool Selected() const;
    void EnsureVisible();
    int Index() const { return row + 1; }

private:
    friend class ListView;
    friend class ListItems;
    ListItem(ListView* v, int r) : view(v), row(r) { }
    ListView* view;
    int row;
};

class ListItems {
public:
    void Clear();
    // Adds an item at the end; the first item added to an empty list becomes the selected item.
    ListItem Add(const QString& text);
    ListItem Add(QStringView text);
    int Count() const;
    ListItem operator()(int position) const; // from 1

private:
    friend class ListView;
    explicit ListItems(ListView* v) : view(v) { }
    ListView* view;
};

class ListView : public QTreeView {
    Q_OBJECT
public:
    ListView(QWidget* container, const QString& name, forms::Rect r, const QList<Column>& columns, const QFont& font,
             const QColor& fore, const QColor& back, const QString& toolTip = {});

    listview::ListItems ListItems() { return listview::ListItems(this); }
    // The item the view highlights, selected last by the program or the user; none while the list has
    // no items.
    std::optional<ListItem> SelectedItem();

    // The view catches up with the items added so far.
    void flush();

    // A hidden list is filled and its first item selected before it shows, so it lays out once.
    void setVisible(bool visible) override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    friend class listview::ListItems;
    friend class ListItem;
    friend class listview::ListSubItems;
    class Model;
    Model* model_;
    bool flushQueued = false;
    void queueFlush();
    // Makes `row` the current and only selected row.
    void select(int row);
};

} // namespace listview
