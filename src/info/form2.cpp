#include "info/form2.h"

#include <QLabel>

namespace info {

Form2::Form2()
    : forms::Form(QStringLiteral("Form2"), {.caption = QStringLiteral("Product Launching program"),
                                          .clientWidth = 9150,
                                          .clientHeight = 6015,
                                          .border = forms::Border::Sizable,
                                          .minButton = true,
                                          .maxButton = false,
                                          .showInTaskbar = true,
                                          .icon = QStringLiteral(":/app/icon.png"),
                                          .back = forms::buttonFace()})
{
    // A little short of the window on the right and at the bottom, where the background shows.
    Image1 = forms::Image(this, QStringLiteral("Image1"), {0, 0, 9135, 5895}, QStringLiteral(":/form2/launch.jpg"),
                          true);
}

} // namespace info
