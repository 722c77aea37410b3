#include "listview/listview.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTimer>

namespace listview {

// Rows nearly always carry one sub-item, so the first is kept beside the text, not in a list.
struct Row {
    QString text;
    QString first;
    QStringList more;
    int subItems = 0;

    QString sub(int i) const { return i == 1 ? first : more.value(i - 2); } // i from 1
    void add(const QString& t)
    {
        if (subItems++ == 0)
            first = t;
        else
            more.append(t);
    }
};

class ListView::Model : public QAbstractTableModel {
public:
    Model(QObject* parent, QStringList headers) : QAbstractTableModel(parent), headers(std::move(headers)) {}

    std::vector<Row> rows;
    int published = 0; // rows the view has been told of
    QStringList headers;

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : published; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(headers.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= published)
            return {};
        const Row& r = rows[index.row()];
        if (index.column() == 0)
            return r.text;
        return index.column() <= r.subItems ? r.sub(index.column()) : QString();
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
    setToolTip(toolTip);
}

void ListView::queueFlush()
{
    if (flushQueued)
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
    auto& rows = view->model_->rows;
    rows.push_back({text, {}, {}, 0});
    view->queueFlush();
    return ListItem(view, int(rows.size()) - 1);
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
    return view->model_->rows[row].text;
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
    view->model_->rows[row].add(text);
    view->model_->changed(row);
}

QString ListSubItems::Text(int index) const
{
    const Row& r = view->model_->rows[row];
    return index >= 1 && index <= r.subItems ? r.sub(index) : QString();
}

int ListSubItems::Count() const
{
    return view->model_->rows[row].subItems;
}

} // namespace listview
