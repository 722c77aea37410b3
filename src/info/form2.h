#pragma once
// The launch picture window, opened from the About window. It has no reactions of its own.
#include "forms/forms.h"

class QLabel;

namespace info {

class Form2 : public forms::Form {
    Q_OBJECT
public:
    Form2();

    QLabel* Image1;
};

} // namespace info
