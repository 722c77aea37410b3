#pragma once
// The fonts of the controls. Malayalam text is a string of one-byte codes of the ML-TT font
// "ML-TTKarthika"; where that font is not installed, the program draws it in its own font
// "Vocara ML" (resources/fonts, made by tools/mkfont.py), which maps each code's character
// straight to the glyph the code shows and substitutes and positions nothing. It also draws the
// Malayalam characters that have no code, which a box keeps as typed, each as Rachana draws it alone.
#include <QFont>
#include <QString>

namespace fonts {

// Adds the program's own fonts from its resources, for this process only. Safe to call again.
void registerApplicationFonts();

// The font for a control asked for by family, points and weight. "ML-TTKarthika" gets the real
// font when the machine has it and ours otherwise, with no fallback to other fonts for missing
// characters; any other family is passed on as asked, for the system to substitute.
QFont font(const QString& family, qreal points, bool bold);

// The family that draws "ML-TTKarthika" text on this machine.
QString malayalamFamily();

} // namespace fonts
