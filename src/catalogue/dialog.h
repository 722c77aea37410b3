#pragma once
// The product details window: the catalogue's categories in a box, the products of the chosen
// category in a list, and a search box that finds products by the beginning of their name.
// Nothing in the program opens it; it is shown with forms::Show<catalogue::Dialog>().
#include "core/ado.h"
#include "datacombo/datacombo.h"
#include "forms/forms.h"
#include "listview/listview.h"

#include <QVariant>

class QLabel;
class QLineEdit;

namespace catalogue {

class Dialog : public forms::Form {
    Q_OBJECT
public:
    Dialog();

    void Form_Load() override;

    // Fields of the window; the connection outlives the recordsets that use it.
    ado::Connection CatalogueConnection;
    ado::Recordset CategoryRecordset;
    ado::Recordset ItemRecordset;

    // Controls.
    QLabel* Label2;
    datacombo::DataCombo* DataCombo1;
    QLabel* Label1;
    QLineEdit* Text1;
    listview::ListView* ListView1;

    void DataCombo1_Click(int Area);
    void Text1_KeyPress(int& KeyAscii);
    void Text1_KeyDown(int KeyCode, int Shift);
    void ListView1_KeyDown(int KeyCode, int Shift);

private:
    // The category choice; a failure empties the product list and becomes a notice.
    void chooseCategory(int area);
    void ProductSearch();
};

// The connection text of the catalogue GLOSEN.dll in `folder`.
QString connectionText(const QString& folder, const QString& password);

// Reads a text as a number: blanks, tabs and line feeds ignored, the longest number at the start
// ([+-]digits[.digits][E|D[+-]digits]); a text that does not begin with one gives 0. A whole
// number comes back as an integer, any other as a double, ready to be bound.
QVariant readNumber(const QString& text);

} // namespace catalogue
