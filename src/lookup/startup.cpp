/*
 * Sets up the forms layer first, then the application's icon and desktop name, so both precede the
 * first window.
 */
#include "lookup/startup.h"

#include "forms/forms.h"
#include "lookup/form1.h"

#include <QApplication>
#include <QIcon>

namespace lookup {

void startProgram()
{
    forms::initialise();
    QApplication::setWindowIcon(QIcon(forms::picture(QStringLiteral(":/app/icon.png"))));
    QGuiApplication::setDesktopFileName(QStringLiteral("vocara"));
    forms::Show<Form1>();
}

} // namespace lookup
