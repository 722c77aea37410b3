#include "listview/listview.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

namespace listview {

// Rows nearly always carry one sub-item, so the first is kept beside the text, not in a list. Both
// are kept as a place in the model's one run of characters: a list of thousands of rows is then a
// few blocks of memory, not two for each row, and emptying it frees them at once.
struct Row {
    int text = 0, textSize = 0;
    int first = 0, firstSize = 0;
    QStringList more;
    int subItems = 0;
};

class ListView::Model : public QAbstractTableModel {
public:
    Model(QObject* parent, QStringList headers) : QAbstractTableModel(parent), headers(std::move(headers)) { }

    std::vector<Row> rows;
    QString chars;     // the rows' texts and first sub-items
    int published = 0; // rows the view has been told of
    QStringList headers;

    QString text(const Row& r) const { return QString(chars.constData() + r.text, r.textSize); }
    QString sub(const Row& r, int i) const // i from 1
    {
        return i == 1 ? QString(chars.constData() + r.first, r.firstSize) : r.more.value(i - 2);
    }
    void add(QStringView t)
    {
        rows.push_back({int(chars.size()), int(t.size()), 0, 0, {}, 0});
        chars.append(t);
    }
    void addSub(Row& r, QStringView t)
    {
        if (r.subItems++ == 0) {
            r.first = int(chars.size());
            r.firstSize = int(t.size());
            chars.append(t);
        } else {
            r.more.append(t.toString());
        }
    }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : published; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(headers.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= published)
            return {};
        const Row& r = rows[index.row()];
        if (index.column() == 0)
            return text(r);
        return index.column() <= r.subItems ? sub(r, index.column()) : QString();
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section < headers.size())
            return headers[section];
        return {};
    }

    void clear()
    {
        beginResetModel();
        rows.clear();
        chars.truncate(0);
        published = 0;
        endResetModel();
    }

    void publish()
    {
        const int total = int(rows.size());
        if (published >= total)
            return;
        beginInsertRows(QModelIndex(), published, total - 1);
        published = total;
        endInsertRows();
    }

    void changed(int row)
    {
        if (row < published)
            emit dataChanged(index(row, 0), index(row, columnCount({}) - 1));
    }
};

ListView::ListView(QWidget* container, const QString& name, forms::Rect r, const QList<Column>& columns,
                   const QFont& font, const QColor& fore, const QColor& back, const QString& toolTip)
    : QTreeView(container)
{
    setObjectName(name);
    forms::place(this, r);
    QStringList headers;
    for (const Column& c : columns)
        headers << c.header;
    model_ = new Model(this, headers);
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    setFont(font);
    header()->setFont(font);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setMinimumSectionSize(0);
    for (int i = 0; i < columns.size(); ++i) {
        // A column of no width is never seen.
        if (columns[i].widthTwips == 0)
            setColumnHidden(i, true);
        else
            setColumnWidth(i, forms::px(columns[i].widthTwips));
    }
    forms::setColors(this, fore, back);
    // A scroll bar covers itself whole. Said so, a list that shows paints its scroll bar once, not
    // a second time for the strip behind it; the scroll bar is the dearest part of a short list.
    horizontalScrollBar()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setAttribute(Qt::WA_OpaquePaintEvent);
    setToolTip(toolTip);
}

void ListView::queueFlush()
{
    // A hidden list catches up when it is shown.
    if (flushQueued || isHidden())
        return;
    flushQueued = true;
    QTimer::singleShot(0, this, [this] { flush(); });
}

void ListView::flush()
{
    flushQueued = false;
    const bool wasEmpty = model_->published == 0;
    model_->publish();
    // The first item added to an empty list is its selected item.
    if (wasEmpty && model_->published > 0)
        select(0);
}

void ListView::setVisible(bool visible)
{
    if (visible && isHidden()) {
        flush();
        executeDelayedItemsLayout();
    }
    QTreeView::setVisible(visible);
}

void ListView::select(int row)
{
    // The current index stays on a column the user sees: on a hidden one the arrow keys would move
    // it while the highlight stayed behind.
    int column = 0;
    while (column < model_->columnCount({}) - 1 && isColumnHidden(column))
        ++column;
    selectionModel()->setCurrentIndex(model_->index(row, column),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

std::optional<ListItem> ListView::SelectedItem()
{
    // What the view highlights is the selected item; there is no second record of it.
    flush();
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return ListItem(this, rows.first().row());
}

void ListView::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTreeView::mouseDoubleClickEvent(e);
    forms::raiseDblClick(this);
}

// ---- items ------------------------------------------------------------------------------------
void ListItems::Clear()
{
    view->model_->clear();
}

ListItem ListItems::Add(const QString& text)
{
    return Add(QStringView(text));
}

ListItem ListItems::Add(QStringView text)
{
    view->model_->add(text);
    view->queueFlush();
    return ListItem(view, int(view->model_->rows.size()) - 1);
}

int ListItems::Count() const
{
    return int(view->model_->rows.size());
}

ListItem ListItems::operator()(int position) const
{
    Q_ASSERT(position >= 1 && position <= Count());
    return ListItem(view, position - 1);
}

QString ListItem::Text() const
{
    return view->model_->text(view->model_->rows[row]);
}

void ListItem::setSelected(bool selected)
{
    view->flush();
    if (selected)
        view->select(row);
    else if (Selected())
        view->selectionModel()->clearSelection();
}

bool ListItem::Selected() const
{
    view->flush();
    return view->selectionModel()->isRowSelected(row, {});
}

void ListItem::EnsureVisible()
{
    view->flush();
    view->scrollTo(view->model_->index(row, 0));
}

void ListSubItems::Add(const QString& text)
{
    Add(QStringView(text));
}

void ListSubItems::Add(QStringView text)
{
    view->model_->addSub(view->model_->rows[row], text);
    view->model_->changed(row);
}

QString ListSubItems::Text(int index) const
{
    const Row& r = view->model_->rows[row];
    return index >= 1 && index <= r.subItems ? view->model_->sub(r, index) : QString();
}

int ListSubItems::Count() const
{
    return view->model_->rows[row].subItems;
}

} // namespace listview
