#pragma once
#include "forms/forms.h"

namespace info {

class form4 : public forms::Form {
    Q_OBJECT
public:
    form4();
};

} // namespace info
