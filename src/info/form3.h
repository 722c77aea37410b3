#pragma once
#include "forms/forms.h"

namespace info {

class Form3 : public forms::Form {
    Q_OBJECT
public:
    Form3();
};

} // namespace info
