#pragma once
// The About window: its page, a button on to the launch picture and one that closes it.
#include "forms/forms.h"

class QPushButton;

namespace movie {
class ShockwaveFlash;
}

namespace info {

class Form3 : public forms::Form {
    Q_OBJECT
public:
    Form3();

    // Controls.
    QPushButton* Command2;
    QPushButton* Command1;
    movie::ShockwaveFlash* ShockwaveFlash1;

    void Command1_Click();
    void Command2_Click();
};

} // namespace info
