/*
 * Runs an English search, a Malayalam search and a reverse lookup over one lexicon recordset.
 * Return in Text1 lists headwords in ListView2; choosing one sets SelectedCode, puts the word in
 * Text1 and fills ListView1 with its meanings. Text2 fills ListView1 as well, and Return on a row
 * there lists its headwords in ListView2, which closes the circle. Words are encoded before a
 * query and decoded as rows are read. The searches share LexiconRecordset, so each new query
 * replaces the last result. Form_Load comes first: it opens the lexicon or records why it could
 * not.
 */
#include "lookup/form1.h"

#include "core/ansi.h"
#include "core/codec.h"
#include "core/lexicon.h"
#include "core/mltt.h"
#include "info/form3.h"
#include "info/form4.h"
#include "keypad/frmlanguage.h"
#include "movie/movie.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <limits>

namespace lookup {
namespace {

const QString Title = QStringLiteral("Vocara");
const QString NotFound = QStringLiteral("Searched word or pattern not found !");

void notice(const QString& text)
{
    forms::MsgBox(text, forms::MsgIcon::Information, Title);
}

// A Malayalam word as a notice shows it: in Unicode, or as its codes if some of them show nothing.
QString readable(const QString& codes)
{
    try {
        return mltt::toUnicode(codes);
    } catch (const std::invalid_argument&) {
        return codes;
    }
}

} // namespace

// Rounds the number read from a code column to a 32-bit entry code. A value that is not finite or
// does not fit gives 0, which listForSelectedCode treats as no entry.
std::int32_t readEntryCode(const QString& text)
{
    const double value = forms::Val(text);
    if (!std::isfinite(value))
        return 0;
    // Half to even, worked out here: the floating-point rounding mode belongs to the whole process.
    const double below = std::floor(value);
    const double fraction = value - below;
    // 2.5 has below 2 and fraction 0.5; 2 is even, so it stays 2. 3.5 has below 3, which is odd,
    // and goes up to 4. For -2.5 floor gives -3, also odd, so it goes up to -2.
    const bool up = fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2) != 0);
    const double rounded = up ? below + 1 : below;
    // Tested before the cast, since converting a double outside the target's range is undefined in
    // C++.
    if (rounded < std::numeric_limits<std::int32_t>::min() || rounded > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(rounded);
}

Form1::Form1()
    : forms::Form(QStringLiteral("Form1"), {.caption = QStringLiteral("Veltrana-English Malayalam Vocara Ver- 3.0"),
                                            .clientWidth = 11880,
                                            .clientHeight = 8595,
                                            .border = forms::Border::Sizable,
                                            .minButton = true,
                                            .maxButton = false,
                                            .showInTaskbar = true,
                                            .icon = QStringLiteral(":/app/icon.png"),
                                            .back = forms::windowBackground()})
{
    using forms::rgb;
    const QColor paleCyan = rgb(192, 255, 255);
    const QFont sansBold = forms::font(QStringLiteral("MS Sans Serif"), 8.25, true);
    const QFont malayalam = forms::font(QStringLiteral("ML-TTKarthika"), 12, true);
    const QString listTip = QStringLiteral("Select one and press enter or  double click your mouse");

    Frame1 = forms::Frame(this, QStringLiteral("Frame1"), {0, 0, 6375, 9120}, paleCyan);
    Frame2 = forms::Frame(this, QStringLiteral("Frame2"), {6360, 0, 6105, 8655}, forms::windowText());

    // The left pane.
    Image1 = forms::Image(Frame1, QStringLiteral("Image1"), {-120, -240, 6495, 9120},
                          QStringLiteral(":/form1/backdrop.webp"), true);
    Image2 = forms::Image(Frame1, QStringLiteral("Image2"), {6360, 8280, 15, 375}, QString(), false);
    Label1 = forms::Label(Frame1, QStringLiteral("Label1"), {120, 120, 5295, 255},
                          QStringLiteral("Type English word and press 'Enter' Key (Press 'Esc' to clear)"), sansBold,
                          Qt::black, Qt::white);
    Label2 = forms::Label(Frame1, QStringLiteral("Label2"), {120, 6960, 5655, 255},
                          QStringLiteral("Type Malayalam word  and press 'Enter' Key (Press 'Esc' to clear)"), sansBold,
                          forms::windowText(), forms::windowBackground());
    Text1 = forms::TextBox(Frame1, QStringLiteral("Text1"), {120, 360, 6000, 315},
                           forms::font(QStringLiteral("Arial"), 8.25), Qt::black, Qt::white,
                           QStringLiteral("Type a word to search and Press Enter ,  ESC : Clear"));
    // The code is the item's own text in a column of width 0, so the user sees the headword alone
    // while ListView2_KeyDown can still read the code. ListView1 is the other way round: the word
    // comes first and the code sits in the second column, of width 0.
    ListView2 = new listview::ListView(Frame1, QStringLiteral("ListView2"), {120, 720, 6000, 3105},
                                       {{QStringLiteral("Code"), 0}, {QStringLiteral("English Word"), 10000}},
                                       forms::font(QStringLiteral("Arial"), 9), forms::windowText(), Qt::white,
                                       listTip);
    // Reaches down to 3840 + 3345 = 7185 and so covers the top of Label2, which starts at 6960,
    // for as long as the list is shown.
    ListView1 = new listview::ListView(Frame1, QStringLiteral("ListView1"), {120, 3840, 6000, 3345},
                                       {{QStringLiteral("N"), 10000}, {QString(), 0}}, malayalam, forms::windowText(),
                                       Qt::white, listTip);
    Text2 = forms::TextBox(Frame1, QStringLiteral("Text2"), {120, 7200, 6000, 315}, malayalam, forms::windowText(),
                           forms::windowBackground(),
                           QStringLiteral("Press 'Enter'  key or  double click your mouse.."));
    forms::setMalayalamInput(Text2);
    Command5 = forms::PictureButton(Frame1, QStringLiteral("Command5"), {120, 7680, 1500, 375},
                                    QStringLiteral(":/form1/keypad.png"), paleCyan);
    Command2 = forms::PictureButton(Frame1, QStringLiteral("Command2"), {1560, 7680, 2055, 375},
                                    QStringLiteral(":/form1/pronunciation.png"), paleCyan, rgb(192, 192, 192));
    Command2->setToolTip(QStringLiteral("To Show:Press after meaning displayed"));
    Command3 = forms::PictureButton(Frame1, QStringLiteral("Command3"), {3600, 7680, 1215, 375},
                                    QStringLiteral(":/form1/about.png"), paleCyan);
    Command6 = forms::PictureButton(Frame1, QStringLiteral("Command6"), {4800, 7680, 1335, 375},
                                    QStringLiteral(":/form1/help.png"), forms::buttonFace());
    Command1 = forms::CommandButton(Frame1, QStringLiteral("Command1"), {360, 8040, 2055, 495},
                                    QStringLiteral("Idioms and Phrases"), sansBold, rgb(192, 255, 192));
    Command1->hide();
    ListView2->hide();
    ListView1->hide();

    // The right pane.
    Image3 = forms::Image(Frame2, QStringLiteral("Image3"), {-120, 0, 5655, 8655},
                          QStringLiteral(":/form1/backdrop.webp"), true);
    ShockwaveFlash1 = new movie::ShockwaveFlash(Frame2, QStringLiteral("ShockwaveFlash1"), {-120, -240, 5655, 4095},
                                                QStringLiteral(":/form1/animation.webp"), true, true);
    ShockwaveFlash2 = new movie::ShockwaveFlash(Frame2, QStringLiteral("ShockwaveFlash2"), {0, 3840, 5535, 4455},
                                                QStringLiteral(":/form1/panel.webp"), false, true);

    // Windowed controls stand in front of labels and pictures.
    forms::stack({Text1, Text2, ListView2, ListView1, Command5, Command2, Command3, Command6, Command1, Label1, Label2,
                  Image2, Image1});
    forms::stack({ShockwaveFlash1, ShockwaveFlash2, Image3});
    forms::setTabOrder({Text1, Text2, Command5, Command2, Command3, Command6, Frame2, ShockwaveFlash1, Frame1, Command1,
                        ListView2, ListView1, Label2, Label1, ShockwaveFlash2});

    auto& text1 = forms::on(Text1);
    // The key is passed by reference, so Text1_KeyPress can change the character before the box
    // gets it.
    text1.KeyPress = [this](int& k) { Text1_KeyPress(k); };
    text1.KeyDown = [this](int k, int s) { Text1_KeyDown(k, s); };
    text1.GotFocus = [this] { Text1_GotFocus(); };
    text1.DblClick = [this] { Text1_DblClick(); };
    auto& list2 = forms::on(ListView2);
    list2.KeyDown = [this](int k, int s) { ListView2_KeyDown(k, s); };
    list2.DblClick = [this] { ListView2_DblClick(); };
    auto& text2 = forms::on(Text2);
    text2.KeyDown = [this](int k, int s) { Text2_KeyDown(k, s); };
    text2.Change = [this] { Text2_Change(); };
    text2.DblClick = [this] { Text2_DblClick(); };
    text2.GotFocus = [this] { Text2_GotFocus(); };
    auto& list1 = forms::on(ListView1);
    list1.KeyDown = [this](int k, int s) { ListView1_KeyDown(k, s); };
    list1.DblClick = [this] { ListView1_DblClick(); };
    list1.LostFocus = [this] { ListView1_LostFocus(); };
    forms::on(Command1).Click = [this] { Command1_Click(); };
    forms::on(Command2).Click = [this] { Command2_Click(); };
    forms::on(Command3).Click = [this] { Command3_Click(); };
    forms::on(Command5).Click = [this] { Command5_Click(); };
    forms::on(Command6).Click = [this] { Command6_Click(); };
}

// Mode E is used for English headwords and M for Malayalam words, and a column has to be encoded
// and decoded with the same one. Encoding can throw std::invalid_argument, so the searches call it
// inside a try block.
QString Form1::EncodeWord(const QString& text, const QString& mode)
{
    return codec::EncodeWord(text, mode);
}

QString Form1::DecodeWord(const QString& stored, const QString& mode)
{
    return codec::DecodeWord(stored, mode);
}

// ---- start-up and end ---------------------------------------------------------------------------
void Form1::Form_Load()
{
    try {
        lexicon::openLexicon(LexiconConnection, LexiconRecordset, forms::appPath());
    } catch (const ado::Error& e) {
        // The window still opens; every search then says the lexicon is not available.
        lexiconFault = e.why(QStringLiteral("lexicon"));
        LexiconRecordset.setActiveConnection(&LexiconConnection);
        notice(QStringLiteral("The lexicon cannot be opened.\n\n%1").arg(lexiconFault));
    }
}

void Form1::Form_Unload()
{
    forms::End();
}

// Tells whether a search may run and shows the reason itself when not, so callers simply return.
// They ask before they touch the recordset or clear a box.
bool Form1::lexiconAvailable()
{
    if (lexiconFault.isEmpty())
        return true;
    notice(QStringLiteral("The lexicon is not available.\n\n%1").arg(lexiconFault));
    return false;
}

// ---- English search -----------------------------------------------------------------------------
void Form1::Text1_KeyPress(int& KeyAscii)
{
    KeyAscii = ansi::upperCase(KeyAscii);
    if (KeyAscii == forms::KeyReturn && !forms::trimBlanks(Text1->text()).isEmpty())
        EnglishSearch();
}

// Checks and encodes the word, reads all matches into Rows, and touches ListView2 after that. A
// query or row that fails therefore leaves the list as it was.
void Form1::EnglishSearch()
{
    if (!lexiconAvailable())
        return;
    const QString word = forms::trimBlanks(Text1->text());
    // A negative result means that no control character was found. This test and a failed encoding
    // end in the same notice.
    bool searchable = lexicon::controlCharacterAt(word) < 0;
    QString pattern;
    try {
        if (searchable)
            pattern = EncodeWord(word, QStringLiteral("E"));
    } catch (const std::invalid_argument&) {
        searchable = false;
    }
    if (!searchable) {
        notice(
            QStringLiteral("\"%1\" cannot be searched: it holds a character that no English headword has.").arg(word));
        return;
    }
    Rows found;
    try {
        // The % is added after encoding, so it reaches the query as LIKE's wildcard and not as an
        // encoded character.
        lexicon::runQuery(LexiconRecordset, lexicon::sql::EnglishPrefix, pattern + QLatin1Char('%'));
        found = readHeadwords();
    } catch (const std::exception& e) {
        damagedEntry(QStringLiteral("the headwords that begin with \"%1\"").arg(word), e, Text1);
        return;
    }
    fill(ListView2, found);
    if (LexiconRecordset.RecordCount() <= 0) {
        notice(NotFound);
        forms::setFocus(Text1);
    } else {
        forms::setVisible(ListView2, true);
        // Items count from 1. With the first one selected, Return works as soon as the list has
        // the focus.
        ListView2->ListItems()(1).setSelected(true);
        forms::setFocus(ListView2);
    }
}

// Reads from the current row to the end, with the code as the text and the decoded headword as the
// sub-item, the order of ListView2's columns. EnglishSearch and ReverseLookup share it and catch
// what a bad row throws.
Form1::Rows Form1::readHeadwords()
{
    Rows rows;
    rows.reserve(LexiconRecordset.RecordCount());
    for (; !LexiconRecordset.Eof(); LexiconRecordset.MoveNext())
        rows.append(LexiconRecordset.Fields(QStringLiteral("Code")).text(),
                    DecodeWord(LexiconRecordset.Fields(QStringLiteral("Eng2")).text(), QStringLiteral("E")));
    return rows;
}

// The mirror of readHeadwords for ListView1: the decoded word first, its code second. With
// passNull a row whose field is Null is left out, so the result can hold fewer rows than
// RecordCount, or none.
Form1::Rows Form1::readMalayalam(const QString& field, bool passNull)
{
    Rows rows;
    rows.reserve(LexiconRecordset.RecordCount());
    for (; !LexiconRecordset.Eof(); LexiconRecordset.MoveNext()) {
        const ado::Field word = LexiconRecordset.Fields(field);
        if (passNull && word.isNull())
            continue;
        rows.append(DecodeWord(word.text(), QStringLiteral("M")),
                    LexiconRecordset.Fields(QStringLiteral("CODE")).text());
    }
    return rows;
}

// Packs both strings of a row into one shared buffer and notes where each ends. Rows (12, CAT) and
// (7, DOG) give chars 12CAT7DOG and ends 2, 5, 6, 9.
void Form1::Rows::append(const QString& text, const QString& subItem)
{
    chars += text;
    ends.push_back(chars.size());
    chars += subItem;
    ends.push_back(chars.size());
}

// Row r owns parts 2r and 2r + 1. In the example above, part 2 runs from ends[1] = 5 to ends[2] =
// 6 and is 7. The view points into chars, so it must not be kept past the next append or the end
// of the Rows object; i must be below the number of ends.
QStringView Form1::Rows::part(size_t i) const
{
    const qsizetype start = i == 0 ? 0 : ends[i - 1];
    return QStringView(chars).sliced(start, ends[i] - start);
}

void Form1::fill(listview::ListView* list, const Rows& rows)
{
    auto items = list->ListItems();
    items.Clear();
    for (qsizetype row = 0; row < rows.size(); ++row)
        items.Add(rows.text(row)).ListSubItems().Add(rows.subItem(row));
}

// Shared by EnglishSearch, ReverseLookup and listForSelectedCode: what completes the sentence, e
// supplies the detail, and focus is the control the user goes back to after the message.
void Form1::damagedEntry(const QString& what, const std::exception& e, QWidget* focus)
{
    notice(QStringLiteral("The lexicon holds a damaged entry, so %1 cannot be listed.\n%2")
               .arg(what, QString::fromStdString(e.what())));
    forms::setFocus(focus);
}

void Form1::Text1_KeyDown(int KeyCode, int)
{
    if (KeyCode == forms::KeyEscape)
        Text1->setText(QString());
}

void Form1::Text1_GotFocus()
{
    // If Text2 held a word, this runs Text2_Change, which empties Text1 as well.
    Text2->setText(QString());
}

void Form1::Text1_DblClick() { }

// ---- headword choice, meanings and pronunciation ------------------------------------------------
void Form1::ListView2_KeyDown(int KeyCode, int)
{
    if (KeyCode == forms::KeyReturn) {
        const auto chosen = ListView2->SelectedItem();
        if (!chosen) // a list left on screen without items
            return;
        // SelectedCode and Text1 are both set before ListMeanings, which uses the first for its
        // query and returns at once if the second is empty.
        SelectedCode = readEntryCode(chosen->Text());
        Text1->setText(chosen->ListSubItems().Text(1));
        forms::setVisible(ListView2, false);
        ListMeanings();
    } else if (KeyCode == forms::KeyEscape) {
        forms::setVisible(ListView2, false);
        forms::setFocus(Text1);
    }
}

void Form1::ListView2_DblClick()
{
    ListView2_KeyDown(forms::KeyReturn, 0);
}

void Form1::Command1_Click()
{
    ListMeanings();
}

void Form1::ListMeanings()
{
    listForSelectedCode(lexicon::sql::Meanings, QStringLiteral("MAL2"), false, QStringLiteral("the meanings of \"%1\""),
                        QStringLiteral("No Meaning Found for this word !"));
}

void Form1::Command2_Click()
{
    ListPronunciation();
}

void Form1::ListPronunciation()
{
    listForSelectedCode(lexicon::sql::Pronunciation, QStringLiteral("PRONUN2"), true,
                        QStringLiteral("the pronunciation of \"%1\""),
                        QStringLiteral("No Pronunciation Found for this word !"));
}

// The common path of meanings and pronunciation, which differ in statement, field, Null handling
// and wording. The %1 in what takes the headword from Text1 if the read fails.
void Form1::listForSelectedCode(const QString& statement, const QString& field, bool passNull, const QString& what,
                                const QString& notFound)
{
    // Without a chosen headword there is nothing to ask for. Text2_Change and MalayalamSearch
    // empty Text1, so after a Malayalam search the pronunciation button does not fall back on an
    // earlier SelectedCode.
    if (Text1->text().isEmpty() || SelectedCode <= 0)
        return;
    Rows words;
    try {
        lexicon::runQuery(LexiconRecordset, statement, SelectedCode);
        words = readMalayalam(field, passNull);
    } catch (const std::exception& e) {
        damagedEntry(what.arg(Text1->text()), e, Text1);
        return;
    }
    fill(ListView1, words);
    // RecordCount counts Null rows too, so the notice means that the query found no row at all.
    if (LexiconRecordset.RecordCount() <= 0) {
        notice(notFound);
        forms::setFocus(Text1);
    } else if (!words.isEmpty()) { // a pronunciation whose every row is Null shows nothing
        forms::setVisible(ListView1, true);
        forms::setFocus(ListView1);
    }
}

// ---- Malayalam search ---------------------------------------------------------------------------
void Form1::Text2_KeyDown(int KeyCode, int)
{
    const bool enter = KeyCode == forms::KeyReturn;
    const bool word = !forms::trimBlanks(Text2->text()).isEmpty();
    if (enter && word) {
        MalayalamSearch();
    } else if (KeyCode == forms::KeyEscape) {
        Text2->setText(QString());
        forms::setFocus(Text1);
    }
}

// Fills its list straight from the recordset instead of going through Rows, comparing neighbouring
// rows as it reads them. The list is shown once the loop has ended.
void Form1::MalayalamSearch()
{
    if (!lexiconAvailable())
        return;
    Text1->setText(QString());
    forms::setMousePointer(11);
    // ADO refuses to open a recordset that is already open, and the last search may have left it
    // so.
    lexicon::closeIfOpen(LexiconRecordset);
    // From here on any failure is answered alike: the word could not be searched.
    try {
        const QString word = forms::trimBlanks(Text2->text());
        const QString stored = EncodeWord(word, QStringLiteral("M"));
        LexiconRecordset.Open(lexicon::sql::MalayalamSearch, {stored}, ado::adOpenStatic, ado::adLockOptimistic,
                              ado::adCmdText);
        auto items = ListView1->ListItems();
        items.Clear();
        if (LexiconRecordset.RecordCount() <= 0) {
            // Put back before the notice, so the changed pointer does not stay while the message
            // is up.
            forms::setMousePointer(0);
            notice(NotFound);
            forms::setFocus(Text1);
        } else {
            // Consecutive rows holding exactly the same word make one item, with the first row's code.
            QString last;
            while (!LexiconRecordset.Eof()) {
                const QString mal2 = LexiconRecordset.Fields(QStringLiteral("MAL2")).text();
                // Compared in stored form, so a repeated word is not decoded again. Rows a, a, b
                // with codes 5, 9, 7 give a with 5 and b with 7; a, b, a would give three items.
                if (mal2 != last) {
                    items.Add(DecodeWord(mal2, QStringLiteral("M")));
                    const ado::Field code = LexiconRecordset.Fields(QStringLiteral("CODE"));
                    items(items.Count()).ListSubItems().Add(code.isNull() ? QString() : code.text());
                }
                last = LexiconRecordset.Fields(QStringLiteral("Mal2")).text();
                LexiconRecordset.MoveNext();
            }
            forms::setVisible(ListView1, true);
            forms::setFocus(ListView1);
        }
        forms::setMousePointer(0);
    } catch (...) {
        forms::setMousePointer(0);
        forms::MsgBox(QStringLiteral("Invalid pattern"));
        Text2->setText(QString());
        forms::setFocus(Text2);
    }
}

void Form1::Text2_Change()
{
    Text1->setText(QString());
}

void Form1::Text2_DblClick()
{
    Text2_KeyDown(forms::KeyReturn, 0);
}

void Form1::Text2_GotFocus()
{
    forms::setSelStart(Text2, int(Text2->text().size()) + 1);
}

// ---- Malayalam result list and reverse lookup ---------------------------------------------------
void Form1::ListView1_KeyDown(int KeyCode, int)
{
    if (KeyCode == forms::KeyEscape) {
        forms::setVisible(ListView1, false);
        Text1->setText(QString());
        forms::setFocus(Text1);
    } else if (KeyCode == forms::KeyReturn) {
        ReverseLookup();
    }
}

void Form1::ListView1_DblClick()
{
    ListView1_KeyDown(forms::KeyReturn, 0);
}

// Losing the focus closes the list, so ReverseLookup does not have to hide it when it hands the
// focus to ListView2.
void Form1::ListView1_LostFocus()
{
    forms::setVisible(ListView1, false);
}

// Goes from the word chosen in ListView1 back to English headwords. The list holds decoded text,
// so the word is encoded again before it goes into the query.
void Form1::ReverseLookup()
{
    const auto chosen = ListView1->SelectedItem();
    if (!chosen)
        return;
    if (!lexiconAvailable())
        return;
    lexicon::closeIfOpen(LexiconRecordset);
    const QString word = chosen->Text();
    QString stored;
    try {
        stored = EncodeWord(word, QStringLiteral("M"));
    } catch (const std::invalid_argument&) {
        notice(QStringLiteral("This word cannot be looked up: it holds a character that no meaning has."));
        return;
    }
    Rows found;
    try {
        LexiconRecordset.Open(lexicon::sql::ReverseLookup, {stored}, ado::adOpenStatic, ado::adLockOptimistic,
                              ado::adCmdText);
        found = readHeadwords();
    } catch (const std::exception& e) {
        // The user stays in the list, with the word they chose.
        damagedEntry(QStringLiteral("the English headwords for \"%1\"").arg(readable(word)), e, ListView1);
        return;
    }
    if (LexiconRecordset.RecordCount() <= 0) {
        forms::setMousePointer(0);
        notice(NotFound);
        forms::setFocus(Text1);
        return;
    }
    // From here ListView2_KeyDown takes over as after an English search: choosing a headword sets
    // SelectedCode and lists its meanings.
    fill(ListView2, found);
    forms::setVisible(ListView2, true);
    forms::setFocus(ListView2);
}

// ---- side windows -------------------------------------------------------------------------------
void Form1::Command3_Click()
{
    forms::Show<info::Form3>();
}

void Form1::Command5_Click()
{
    // The keypad's word replaces the Malayalam box's text: that runs the box's change reaction (it
    // empties the English box), and its got-focus reaction puts the caret behind the word. The
    // search waits for the user's Enter.
    forms::Show<keypad::FrmLanguage>()->HandOver = [this](const QString& word) {
        Text2->setText(word);
        forms::setFocus(Text2);
    };
}

void Form1::Command6_Click()
{
    forms::Show<info::form4>();
}

} // namespace lookup
