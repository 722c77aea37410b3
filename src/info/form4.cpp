#include "info/form4.h"

#include <QLabel>

namespace info {

form4::form4()
    : forms::Form(QStringLiteral("form4"), {.caption = QStringLiteral("Help-Veltrana"),
                                          .clientWidth = 11880,
                                          .clientHeight = 8505,
                                          .border = forms::Border::Sizable,
                                          .minButton = true,
                                          .maxButton = false,
                                          .showInTaskbar = true,
                                          .icon = QStringLiteral(":/app/icon.png"),
                                          .back = forms::buttonFace()})
{
    // Larger than the window, with no scroll bars: enlarging the window uncovers the rest.
    Image1 = forms::Image(this, QStringLiteral("Image1"), {0, 0, 12300, 9200}, QStringLiteral(":/form4/help.jpg"),
                          true);
}

} // namespace info
