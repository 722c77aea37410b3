/*
 * Builds a window of one movie page with two buttons lying over it, and answers their clicks:
 * Command1 opens Form2, Command2 unloads this window. The constructor makes the controls first,
 * then sets their stacking and Tab order and ties the clicks, because those steps need the
 * finished pointers.
 */
#include "info/form3.h"

#include "info/style.h"

#include "info/form2.h"
#include "movie/movie.h"

#include <QPushButton>

namespace info {

Form3::Form3() : forms::Form(QStringLiteral("Form3"), sideWindow(QStringLiteral("About Us - Veltrana"), 8655, 6495))
{
    Command2 = forms::PictureButton(this, QStringLiteral("Command2"), {3240, 5640, 855, 615},
                                    QStringLiteral(":/form3/close.png"), forms::buttonFace());
    Command1 = forms::PictureButton(this, QStringLiteral("Command1"), {4080, 5640, 2200, 615},
                                    QStringLiteral(":/form3/launch.png"), forms::buttonFace());
    // The page is a one-frame movie: it stands on that frame.
    ShockwaveFlash1 = new movie::ShockwaveFlash(this, QStringLiteral("ShockwaveFlash1"), {0, 0, 8655, 6495},
                                                QStringLiteral(":/form3/about.webp"), false, true);

    // The buttons lie over the page, near its bottom edge.
    forms::stack({Command2, Command1, ShockwaveFlash1});
    // Tab starts at Command1 although Command2 stands to its left, at 3240 against 4080.
    forms::setTabOrder({Command1, Command2, ShockwaveFlash1});

    forms::on(Command1).Click = [this] { Command1_Click(); };
    forms::on(Command2).Click = [this] { Command2_Click(); };
}

void Form3::Command1_Click()
{
    forms::Show<Form2>();
}

void Form3::Command2_Click()
{
    Unload();
}

} // namespace info
