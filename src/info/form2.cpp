#include "info/form2.h"

#include "info/style.h"

#include <QLabel>

namespace info {

Form2::Form2()
    : forms::Form(QStringLiteral("Form2"), sideWindow(QStringLiteral("Product Launching program"), 9150, 6015))
{
    // A little short of the window on the right and at the bottom, where the background shows.
    Image1 = forms::Image(this, QStringLiteral("Image1"), {0, 0, 9135, 5895}, QStringLiteral(":/form2/launch.jpg"),
                          true);
}

} // namespace info
