/*
 * Fills a combo box from a recordset and pairs each list position with the copied row at the same
 * index. readRows copies the rows, rebuilds the list and chooses again by bound value;
 * setBoundText makes the same search without reading. BoundText prefers the chosen row's value to
 * the stored text, which a user's choice does not update. Both field names must be set before an
 * open recordset is given, since readRows looks them up at once.
 */
#include "datacombo/datacombo.h"

#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace datacombo {
namespace {

bool hasField(const ado::Recordset& rs, const QString& name)
{
    for (const QString& f : rs.fieldNames())
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

DataCombo::DataCombo(QWidget* container, const QString& name, forms::Rect r, const QFont& font, const QString& text)
    : QComboBox(container)
{
    setObjectName(name);
    forms::place(this, r);
    setFont(font);
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
    // The text shown before a row is chosen is the box's text, not a hint: same colour as a row.
    showIdle(text);
    QPalette p = palette();
    p.setColor(QPalette::PlaceholderText, p.color(QPalette::ButtonText));
    setPalette(p);
    // Every choice of a row, by mouse, arrow keys, typed letters or the wheel, comes through here.
    connect(this, &QComboBox::activated, this, [this] { raiseClick(AreaList); });
}

void DataCombo::setRowSource(ado::Recordset* source)
{
    rowSource = source;
    readRows();
}

void DataCombo::ReFill()
{
    readRows();
}

void DataCombo::readRows()
{
    // Built aside, so that a missing field throws before the list or the old rows change.
    std::vector<Row> fresh;
    if (rowSource && rowSource->State() == ado::adStateOpen) {
        for (const QString& field : {listField, boundColumn})
            if (!hasField(*rowSource, field))
                throw ado::Error(
                    QStringLiteral("The rows to be listed have no field named %1.").arg(field).toStdString());
        const int count = rowSource->RecordCount();
        fresh.reserve(count);
        for (int i = 0; i < count; ++i)
            fresh.push_back({rowSource->value(i, listField).toString(), rowSource->value(i, boundColumn)});
    }
    // Taken while the index still refers to the old rows. If the user chose 7 after the program
    // set 3, this is 7, and it stays the BoundText even when no new row has it.
    const QString kept = BoundText();
    rows = std::move(fresh);
    clear();
    for (const Row& row : rows)
        addItem(row.shown);
    boundText = kept;
    setCurrentIndex(-1);
    // An invalid value reads as empty text, so without the isValid test it would match an empty
    // BoundText.
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[i].bound.isValid() && rows[i].bound.toString() == kept) {
            setCurrentIndex(i);
            break;
        }
}

QString DataCombo::BoundText() const
{
    const int chosen = currentIndex();
    if (chosen >= 0 && chosen < int(rows.size()))
        return rows[chosen].bound.toString();
    return boundText;
}

void DataCombo::setBoundText(const QString& text)
{
    boundText = text;
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[i].bound.isValid() && rows[i].bound.toString() == text) {
            setCurrentIndex(i);
            return;
        }
    setCurrentIndex(-1);
    showIdle(QString());
}

void DataCombo::showIdle(const QString& text)
{
    idleText = text;
    // An empty placeholder would make the box choose its first row.
    setPlaceholderText(text.isEmpty() ? QStringLiteral(" ") : text);
}

QString DataCombo::Text() const
{
    return currentIndex() >= 0 ? currentText() : idleText;
}

void DataCombo::mousePressEvent(QMouseEvent* e)
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const auto part = style()->hitTestComplexControl(QStyle::CC_ComboBox, &option, e->position().toPoint(), this);
    const int area = part == QStyle::SC_ComboBoxArrow ? AreaButton : AreaEdit;
    // Code that runs while the press is handled may delete the box.
    QPointer<DataCombo> guard(this);
    QComboBox::mousePressEvent(e); // opens the list
    if (guard && e->button() == Qt::LeftButton)
        raiseClick(area);
}

void DataCombo::raiseClick(int area)
{
    // An exception from the handler ends as a message in react and does not reach Qt's event code.
    if (Click)
        forms::react([&] { Click(area); });
}

} // namespace datacombo
