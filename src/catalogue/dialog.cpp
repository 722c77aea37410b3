/*
 * Shows the products of a password-protected catalogue, one category at a time, and finds a
 * product by the start of its name. Form_Load opens the connection, fills the combo box from the
 * categories and chooses the first; that choice and every later click go through chooseCategory,
 * which has DataCombo1_Click query the items and refill the list. ProductSearch looks only through
 * the rows already listed. Both recordsets use the one connection, so it has to be open before
 * them. A failure up to the reading of the categories closes the window; a later one is told in a
 * notice and leaves it open.
 */
#include "catalogue/dialog.h"

#include "catalogue/settings.h"
#include "core/ansi.h"

#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <stdexcept>
#include <string>

namespace catalogue {
namespace {

const QString Title = QStringLiteral("Vocara");

// A fault of the catalogue's contents, as opposed to one of the store.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The notice of the window: a headline, then whatever more there is to say, a paragraph each.
void notice(const QString& headline, const QStringList& more = {})
{
    // Form_Load may still have its busy pointer set when it has something to tell, so the pointer
    // is reset before the message box waits for the user.
    forms::setMousePointer(0);
    QStringList paragraphs{headline};
    // Empty paragraphs are dropped, so callers can pass a detail or caution without first checking
    // that there is one.
    for (const QString& p : more)
        if (!p.isEmpty())
            paragraphs << p;
    forms::MsgBox(paragraphs.join(QStringLiteral("\n\n")), forms::MsgIcon::Information, Title);
}

// Store errors word their own explanation through why; anything else, Fault included, gives its
// what() text, read as UTF-8 just as toStdString wrote it.
QString detail(const std::exception& e)
{
    if (const auto* store = dynamic_cast<const ado::Error*>(&e))
        return store->why(QStringLiteral("catalogue"));
    return QString::fromStdString(e.what());
}

} // namespace

// For the folder /data, DBQ names /data/GLOSEN.dll and DefaultDir names /data. The password is
// quoted for the same reason as the paths: a ';' in it would otherwise end the value.
QString connectionText(const QString& folder, const QString& password)
{
    // Paths are quoted: a folder's name may hold any character, ';' among them.
    return QStringLiteral("DSN=Vocara Catalogue;DBQ=") + ado::quoteValue(folder + QStringLiteral("/GLOSEN.dll"))
         + QStringLiteral(";DefaultDir=") + ado::quoteValue(folder)
         + QStringLiteral(";DriverId=25;FIL=MS Access;MaxBufferSize=2048;PageTimeout=5;PWD=")
         + ado::quoteValue(password) + QStringLiteral(";UID=admin");
}

QVariant readNumber(const QString& text)
{
    const double value = forms::Val(text);
    // Codes are whole numbers; such a value is bound as one, exactly.
    if (value == std::trunc(value) && std::fabs(value) <= 9007199254740992.0)
        return qlonglong(value);
    return value;
}

Dialog::Dialog()
    : forms::Form(QStringLiteral("Dialog"), {.caption = QStringLiteral("Product Details"),
                                             .clientWidth = 5100,
                                             .clientHeight = 6510,
                                             .border = forms::Border::FixedDialog,
                                             .minButton = false,
                                             .maxButton = false,
                                             .showInTaskbar = false,
                                             .icon = QStringLiteral(":/dialog/icon.png"),
                                             .back = forms::buttonFace()})
{
    const QFont sansBold = forms::font(QStringLiteral("MS Sans Serif"), 8.25, true);
    const QFont sans = forms::font(QStringLiteral("MS Sans Serif"), 8.25);

    Label2 = forms::Label(this, QStringLiteral("Label2"), {240, 120, 1695, 255}, QStringLiteral("Select Category"),
                          sansBold, QColor(), forms::buttonFace());
    DataCombo1 = new datacombo::DataCombo(this, QStringLiteral("DataCombo1"), {2160, 120, 2535, 315}, sansBold,
                                          QStringLiteral("DataCombo1"));
    // The box lists the category names, while BoundText gives the code of the chosen one, which
    // DataCombo1_Click puts into its query.
    DataCombo1->setListField(QStringLiteral("Category"));
    DataCombo1->setBoundColumn(QStringLiteral("Categorycode"));
    Label1 = forms::Label(this, QStringLiteral("Label1"), {240, 600, 1695, 255}, QStringLiteral("Search for Product"),
                          sansBold, QColor(), forms::buttonFace());
    Text1 = forms::TextBox(this, QStringLiteral("Text1"), {2160, 600, 2535, 315}, sans, forms::windowText(),
                           forms::windowBackground());
    ListView1 = new listview::ListView(this, QStringLiteral("ListView1"), {0, 1200, 5100, 5295},
                                       {{QStringLiteral("Product"), 5000}}, sansBold, forms::windowText(),
                                       forms::rgb(179, 179, 255));

    forms::setTabOrder({DataCombo1, Text1, ListView1, Label2, Label1});

    // Goes to chooseCategory and not straight to DataCombo1_Click, so that an exception from the
    // store is caught and does not escape into the event code.
    DataCombo1->Click = [this](int area) { chooseCategory(area); };
    auto& text1 = forms::on(Text1);
    // The key is passed by reference because Text1_KeyPress replaces it; the KeyDown handlers only
    // look at theirs.
    text1.KeyPress = [this](int& k) { Text1_KeyPress(k); };
    text1.KeyDown = [this](int k, int s) { Text1_KeyDown(k, s); };
    forms::on(ListView1).KeyDown = [this](int k, int s) { ListView1_KeyDown(k, s); };
}

// ---- load ---------------------------------------------------------------------------------------
void Dialog::Form_Load()
{
    forms::setMousePointer(11);
    const QString password = cataloguePassword();
    if (password.isEmpty()) {
        notice(QStringLiteral("The catalogue password is not set. Write it in the settings file %1, after "
                              "\"password=\" under [catalogue].")
                   .arg(settingsFile()));
        // Unload does not end this method, so the return is needed to keep the load from going on
        // without a password.
        Unload();
        return;
    }
    // Said once: in the first notice of the load, or on its own at the end.
    QString caution;
    if (settingsReadableByOthers())
        caution = QStringLiteral("Other users of this computer can read your settings file %1, which holds the "
                                 "catalogue password. Make it readable by you alone: chmod 600 %1")
                      .arg(settingsFile());
    // The caution rides along with the first failure told and is then cleared, so neither a second
    // failure nor the end of the load repeats it.
    const auto tell = [&caution](const QString& headline, const std::exception& e) {
        notice(headline, {detail(e), caution});
        caution.clear();
    };

    // Without the categories there is nothing to show: the window closes.
    try {
        // The user and password arguments stay empty because the connection text already carries
        // UID and PWD.
        CatalogueConnection.Open(connectionText(forms::appPath(), password), QString(), QString(),
                                 ado::adOptionUnspecified);
        CategoryRecordset.setActiveConnection(&CatalogueConnection);
        CategoryRecordset.Open(QStringLiteral("select * from categorymaster order by category"), {}, ado::adOpenStatic,
                               ado::adLockOptimistic, ado::adCmdText);
        // The box is given the address of the recordset, which is a member and so outlives this
        // method.
        DataCombo1->setRowSource(&CategoryRecordset);
    } catch (const std::exception& e) {
        tell(QStringLiteral("The product catalogue cannot be opened."), e);
        Unload();
        return;
    }

    // From here on the window opens, with as much as could be read.
    bool chosen = true;
    // A failure here concerns the first category alone. The user can still pick another, so the
    // window stays open.
    try {
        if (CategoryRecordset.RecordCount() > 0) {
            const ado::Field code = CategoryRecordset.Fields(QStringLiteral("cATEGORYCODE"));
            // Without a code there is nothing to look products up by, so the fault names the
            // category for the user to find.
            if (code.isNull())
                throw Fault(QStringLiteral("The category \"%1\" has no code.")
                                .arg(CategoryRecordset.Fields(QStringLiteral("category")).text())
                                .toStdString());
            // Sets the code that DataCombo1_Click reads back through BoundText when chooseCategory
            // runs below.
            DataCombo1->setBoundText(code.text());
        }
    } catch (const std::exception& e) {
        tell(QStringLiteral("The first category cannot be chosen."), e);
        // Keeps the list from being filled for a category that was never chosen.
        chosen = false;
    }
    // Done even when no category could be chosen, because a later click in the box opens this
    // recordset.
    ItemRecordset.setActiveConnection(&CatalogueConnection);
    // DataCombo1_Click ignores the area, so the value passed here has no effect on what is listed.
    if (chosen)
        chooseCategory(datacombo::AreaEdit);
    // Still filled only if no failure above has already shown it.
    if (!caution.isEmpty())
        notice(caution);
    forms::setMousePointer(0);
}

// ---- category choice ----------------------------------------------------------------------------
void Dialog::chooseCategory(int area)
{
    try {
        DataCombo1_Click(area);
    } catch (const std::exception& e) {
        // A failure halfway through leaves the rows added so far; they are removed so that a
        // partial list is not taken for the whole category.
        ListView1->ListItems().Clear();
        notice(QStringLiteral("The products of this category cannot be listed."), {detail(e)});
    }
}

void Dialog::DataCombo1_Click(int)
{
    // One recordset serves every category and may still be open from the last one, including a
    // listing that stopped at a fault.
    if (ItemRecordset.State() == ado::adStateOpen)
        ItemRecordset.Close();
    // The code is bound as a parameter, as a number, so it needs no quoting in the statement.
    const QVariant code = readNumber(DataCombo1->BoundText());
    ItemRecordset.Open(QStringLiteral("select * from ITEMMASTER where categorycode = ? order by ITEMNAME"), {code},
                       ado::adOpenStatic, ado::adLockOptimistic, ado::adCmdText);
    auto items = ListView1->ListItems();
    // Cleared only once the query has opened; if Open throws, chooseCategory does the clearing.
    items.Clear();
    while (!ItemRecordset.Eof()) {
        const ado::Field name = ItemRecordset.Fields(QStringLiteral("Itemname"));
        // One nameless product stops the whole listing, and chooseCategory then empties the list
        // and shows this text.
        if (name.isNull())
            throw Fault(QStringLiteral("A product of category %1 has no name.").arg(code.toString()).toStdString());
        items.Add(name.text());
        ItemRecordset.MoveNext();
    }
}

// ---- product search -----------------------------------------------------------------------------
void Dialog::Text1_KeyPress(int& KeyAscii)
{
    // Typed letters reach the box in the case upperCase gives them, which matters because
    // ProductSearch compares case exactly.
    KeyAscii = ansi::upperCase(KeyAscii);
}

void Dialog::Text1_KeyDown(int KeyCode, int)
{
    if (KeyCode == forms::KeyReturn)
        ProductSearch();
}

void Dialog::ProductSearch()
{
    auto items = ListView1->ListItems();
    const int count = items.Count();
    const QString wanted = forms::trimBlanks(Text1->text());
    // List items are numbered from 1, so the last index is count itself.
    for (int i = 1; i <= count; ++i) {
        auto item = items(i);
        // A name matches when it begins with the wanted text: "TEA" finds "TEA POT" but not "TE",
        // whose left(3) is only "TE".
        if (item.Text().left(wanted.size()) == wanted) {
            item.setSelected(true);
            item.EnsureVisible();
            // With the focus in the list, Escape reaches ListView1_KeyDown and closes the window.
            forms::setFocus(ListView1);
        }
    }
    // The box is emptied whether or not anything matched, ready for the next search.
    Text1->setText(QString());
}

// ---- leaving ------------------------------------------------------------------------------------
void Dialog::ListView1_KeyDown(int KeyCode, int)
{
    if (KeyCode == forms::KeyEscape)
        Unload();
}

} // namespace catalogue
