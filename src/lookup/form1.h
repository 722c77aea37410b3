#pragma once
// The main window: the English and Malayalam searches, their result lists, and the buttons that
// open the side windows. Closing it ends the program.
#include "core/ado.h"
#include "forms/forms.h"
#include "listview/listview.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace movie {
class ShockwaveFlash;
}

namespace lookup {

class Form1 : public forms::Form {
    Q_OBJECT
public:
    Form1();

    void Form_Load() override;
    void Form_Unload() override;

    // Fields of the window.
    ado::Connection LexiconConnection;
    ado::Recordset LexiconRecordset;
    std::int32_t SelectedCode = 0;
    // Why the lexicon could not be opened; empty when it is open.
    QString lexiconFault;

    // Controls.
    QWidget* Frame1;
    QWidget* Frame2;
    QLabel* Label1;
    QLineEdit* Text1;
    listview::ListView* ListView2;
    listview::ListView* ListView1;
    QLabel* Label2;
    QLineEdit* Text2;
    QPushButton* Command5;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command6;
    QPushButton* Command1;
    QLabel* Image2;
    QLabel* Image1;
    movie::ShockwaveFlash* ShockwaveFlash1;
    movie::ShockwaveFlash* ShockwaveFlash2;
    QLabel* Image3;

    // English side.
    void Text1_KeyPress(int& KeyAscii);
    void Text1_KeyDown(int KeyCode, int Shift);
    void Text1_GotFocus();
    void Text1_DblClick();
    void ListView2_KeyDown(int KeyCode, int Shift);
    void ListView2_DblClick();
    void ListMeanings();
    void ListPronunciation();
    void Command1_Click();
    void Command2_Click();

    // Malayalam side.
    void Text2_KeyDown(int KeyCode, int Shift);
    void Text2_Change();
    void Text2_DblClick();
    void Text2_GotFocus();
    void ListView1_KeyDown(int KeyCode, int Shift);
    void ListView1_DblClick();
    void ListView1_LostFocus();

    // Side windows.
    void Command3_Click();
    void Command5_Click();
    void Command6_Click();

private:
    // The stored-word codec, in mode "E" or "M".
    static QString EncodeWord(const QString& text, const QString& mode);
    static QString DecodeWord(const QString& stored, const QString& mode);

    void EnglishSearch();
    void MalayalamSearch();
    void ReverseLookup();

    // Result rows as a list holds them: each item's text and its sub-item, all in one run of
    // characters, so that thousands of rows are read into a few blocks of memory.
    class Rows {
    public:
        void reserve(qsizetype rows) { ends.reserve(2 * size_t(rows)); }
        void append(const QString& text, const QString& subItem);
        qsizetype size() const { return qsizetype(ends.size() / 2); }
        bool isEmpty() const { return ends.empty(); }
        QStringView text(qsizetype row) const { return part(2 * size_t(row)); }
        QStringView subItem(qsizetype row) const { return part(2 * size_t(row) + 1); }

    private:
        QStringView part(size_t i) const;
        QString chars;
        std::vector<qsizetype> ends; // where each text ends in `chars`, two to a row
    };
    // Every row of the open result, read and decoded before any list is touched, so that a row
    // that cannot be read leaves the lists as they were. Headwords: Code and the decoded Eng2.
    Rows readHeadwords();
    // Malayalam words: `field` decoded, and CODE; with `passNull` a Null `field` passes the row over.
    Rows readMalayalam(const QString& field, bool passNull);
    static void fill(listview::ListView* list, const Rows& rows);
    // The meanings or the pronunciation of SelectedCode in ListView1, by `statement`, listing `field`
    // (passing over a Null one with `passNull`); `what` names them in a notice, with the headword
    // for %1, and `notFound` is the notice when no row came back.
    void listForSelectedCode(const QString& statement, const QString& field, bool passNull, const QString& what,
                             const QString& notFound);
    // Tells the user that `what` cannot be listed, with the reason on a line of its own, and gives
    // `focus` the focus.
    void damagedEntry(const QString& what, const std::exception& e, QWidget* focus);
    // Says so when the lexicon could not be opened at start; then no search runs.
    bool lexiconAvailable();
};

// Reads a list item's text as a number the way the headword choice does: blanks, tabs and line
// feeds ignored, the longest number at the start, rounded half to even. A text that does not begin
// with a number, or whose number leaves the signed 32-bit range, gives 0.
std::int32_t readEntryCode(const QString& text);

} // namespace lookup
