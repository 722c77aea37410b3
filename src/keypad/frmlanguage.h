#pragma once
// The on-screen Malayalam keypad.
#include "forms/forms.h"

namespace keypad {

class FrmLanguage : public forms::Form {
    Q_OBJECT
public:
    FrmLanguage();
};

} // namespace keypad
