#include "info/form3.h"

namespace info {

Form3::Form3()
    : forms::Form(QStringLiteral("Form3"), {.caption = QStringLiteral("About Us - Veltrana"),
                                          .clientWidth = 8655,
                                          .clientHeight = 6495,
                                          .maxButton = false})
{
}

} // namespace info
