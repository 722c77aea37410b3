#pragma once
// The on-screen Malayalam keypad: keys that compose a word in a box, and "Create", which hands the
// word to the main window's Malayalam search box and closes the keypad.
#include "forms/forms.h"
#include "keypad/keys.h"

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace keypad {

class FrmLanguage : public forms::Form {
    Q_OBJECT
public:
    FrmLanguage();

    // Controls.
    std::array<QPushButton*, keyCount> Command1; // the keys, by index
    QLineEdit* Text1;                            // the composing box
    QPushButton* Command2;                       // "Create"
    QLabel* Image1;
    QLabel* Label2;
    QWidget* Shape4;
    QWidget* Shape1;

    // Takes the composed word when "Create" hands it over; set by the window that opens the keypad.
    std::function<void(const QString& word)> HandOver;

    void Command1_Click(int Index);
    void Command2_Click();
    void Text1_KeyDown(int KeyCode, int Shift);
};

} // namespace keypad
