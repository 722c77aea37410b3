#include "fonts/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace fonts {
namespace {

const QString mlttFamily = QStringLiteral("ML-TTKarthika");
const QString ourFamily = QStringLiteral("Vocara ML");

bool isMalayalam(const QString& family)
{
    // Font names are compared as Windows compares them.
    return family.compare(mlttFamily, Qt::CaseInsensitive) == 0 || family.compare(ourFamily, Qt::CaseInsensitive) == 0;
}

} // namespace

void registerApplicationFonts()
{
    static bool registered = false;
    if (registered || !QGuiApplication::instance()) // the font database needs the application
        return;
    registered = true;
    for (const char* file : {":/fonts/VocaraML-Regular.ttf", ":/fonts/VocaraML-Bold.ttf"}) {
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0)
            qWarning("fonts: cannot load %s", file);
    }
}

QString malayalamFamily()
{
    // Looked up once: the installed fonts do not change while the program runs.
    static const QString family = [] {
        registerApplicationFonts();
        const QStringList installed = QFontDatabase::families();
        for (const QString& f : installed)
            if (f.compare(mlttFamily, Qt::CaseInsensitive) == 0)
                return f;
        return ourFamily;
    }();
    return family;
}

QFont font(const QString& family, qreal points, bool bold)
{
    const bool malayalam = isMalayalam(family);
    QFont f(malayalam ? malayalamFamily() : family);
    f.setPointSizeF(points);
    f.setBold(bold);
    if (malayalam) {
        // A code missing from the font must not be drawn from another font: it would show as a
        // Latin letter, not as the Malayalam glyph the text means.
        f.setStyleStrategy(QFont::NoFontMerging);
    }
    return f;
}

} // namespace fonts
