#pragma once
// The help window: one picture of the help text. It has no reactions of its own.
#include "forms/forms.h"

class QLabel;

namespace info {

class form4 : public forms::Form {
    Q_OBJECT
public:
    form4();

    QLabel* Image1;
};

} // namespace info
