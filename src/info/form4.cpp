#include "info/form4.h"

namespace info {

form4::form4()
    : forms::Form(QStringLiteral("form4"), {.caption = QStringLiteral("Help-Veltrana"),
                                          .clientWidth = 11880,
                                          .clientHeight = 8505,
                                          .maxButton = false})
{
}

} // namespace info
