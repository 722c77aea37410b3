#pragma once
// A combo box whose list is the rows of a recordset: it shows one field of each row (ListField)
// and yields another field of the chosen row (BoundColumn) as BoundText. Nothing can be typed
// into it; a row is chosen from its list, with the mouse or the keyboard, or by setting BoundText.
#include "core/ado.h"
#include "forms/forms.h"

#include <QComboBox>

#include <functional>
#include <vector>

namespace datacombo {

// Where a click landed; every choice of a row counts as a click on the list.
enum Area { AreaButton = 0, AreaEdit = 1, AreaList = 2 };

class DataCombo : public QComboBox {
    Q_OBJECT
public:
    // `text` shows in the text area until a row is chosen.
    DataCombo(QWidget* container, const QString& name, forms::Rect r, const QFont& font, const QString& text);

    // Field names, matched regardless of letter case.
    void setListField(const QString& field) { listField = field; }
    void setBoundColumn(const QString& field) { boundColumn = field; }
    QString ListField() const { return listField; }
    QString BoundColumn() const { return boundColumn; }

    // The box keeps `source` (it must outlive the box, or be replaced first) and reads its rows in
    // their order, leaving the recordset's position where it was. A closed recordset, or none,
    // lists nothing. Throws ado::Error when the recordset lacks either field.
    void setRowSource(ado::Recordset* source);
    ado::Recordset* RowSource() const { return rowSource; }
    // Reads the row source's rows again, keeping BoundText.
    void ReFill();

    // The BoundColumn value of the chosen row as text; with no row chosen, the text last set (at
    // first the empty text).
    QString BoundText() const;
    // Chooses the first row whose BoundColumn value reads as `text`; with no such row, none is
    // chosen and the text area is emptied. Raises no click.
    void setBoundText(const QString& text);
    // What the text area shows.
    QString Text() const;

    // Raised for a press on the button or the text area (after the list opens) and for every
    // choice of a row.
    std::function<void(int area)> Click;

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    struct Row {
        QString shown;
        QVariant bound; // Null never matches a BoundText
    };
    void readRows();
    void choose(int row);
    void raiseClick(int area);
    // What the text area shows while no row is chosen.
    void showIdle(const QString& text);

    ado::Recordset* rowSource = nullptr;
    QString listField;
    QString boundColumn;
    std::vector<Row> rows;
    QString boundText;
    QString idleText;
};

} // namespace datacombo
