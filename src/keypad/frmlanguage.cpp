#include "keypad/frmlanguage.h"

namespace keypad {

FrmLanguage::FrmLanguage()
    : forms::Form(QStringLiteral("FrmLanguage"), {.caption = QStringLiteral("Malayalam Key Pad-Veltrana"),
                                                  .clientWidth = 9765,
                                                  .clientHeight = 6075,
                                                  .border = forms::Border::FixedSingle,
                                                  .minButton = false,
                                                  .maxButton = false})
{
}

} // namespace keypad
