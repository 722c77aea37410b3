#include "info/form4.h"

#include "info/style.h"

#include <QLabel>

namespace info {

form4::form4() : forms::Form(QStringLiteral("form4"), sideWindow(QStringLiteral("Help-Veltrana"), 11880, 8505))
{
    // Larger than the window, with no scroll bars: enlarging the window uncovers the rest.
    Image1 = forms::Image(this, QStringLiteral("Image1"), {0, 0, 12300, 9200}, QStringLiteral(":/form4/help.jpg"),
                          true);
}

} // namespace info
