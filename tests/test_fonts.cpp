// The program's Malayalam font: which font a control gets, a glyph for every ML-TT code, the glyph
// being the one the code shows, and a word's codes drawn left to right as they are stored.
#include "fonts/fonts.h"
#include "core/ansi.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <QtTest>

#include <initializer_list>

namespace {

const QString ours = QStringLiteral("Vocara ML");

QString text(std::initializer_list<int> codes)
{
    QString s;
    for (int c : codes)
        s.append(ansi::chr(c));
    return s;
}

// At a pixel size of the fonts' 2048 units to the em every outline point and advance is a whole
// number, so outlines of two fonts compare exactly.
constexpr int emPixels = 2048;

QFont sized(QFont f, int pixels)
{
    f.setPixelSize(pixels);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont ourFont(bool bold, int pixels = emPixels)
{
    return sized(fonts::font(ours, 12, bold), pixels);
}

QTextLayout* laidOut(const QString& s, const QFont& font)
{
    auto* layout = new QTextLayout(s, font);
    QTextOption option;
    option.setUseDesignMetrics(true);
    layout->setTextOption(option);
    layout->beginLayout();
    layout->createLine();
    layout->endLayout();
    return layout;
}

// The outline that `unicode` shapes to in `font`, each glyph where the shaper puts it, less the
// dotted circle a lone sign is shaped with (the pen not advancing over it).
QPainterPath shapedOutline(const QString& unicode, const QFont& font)
{
    QScopedPointer<QTextLayout> layout(laidOut(unicode, font));
    QPainterPath outline;
    for (const QGlyphRun& run : layout->glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const auto circle = raw.glyphIndexesForString(QStringLiteral("\u25CC"));
        qreal dropped = 0;
        for (int i = 0; i < run.glyphIndexes().size(); ++i) {
            const quint32 g = run.glyphIndexes()[i];
            if (!circle.isEmpty() && g == circle[0]) {
                dropped += raw.advancesForGlyphIndexes(QList<quint32>{g})[0].x();
                continue;
            }
            QPainterPath p = raw.pathForGlyph(g);
            p.translate(run.positions()[i].x() - dropped, 0);
            outline.addPath(p);
        }
    }
    return outline;
}

} // namespace

class TestFonts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        fonts::registerApplicationFonts();
        QVERIFY(QFontDatabase::families().contains(ours));
    }

    void registeringAgainAddsNothing()
    {
        const QStringList before = QFontDatabase::families();
        fonts::registerApplicationFonts();
        QCOMPARE(QFontDatabase::families(), before);
        QCOMPARE(before.count(ours), 1);
        QStringList styles = QFontDatabase::styles(ours);
        styles.sort();
        QCOMPARE(styles, (QStringList{QStringLiteral("Bold"), QStringLiteral("Regular")}));
    }

    void controlFonts_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<qreal>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("malayalam");
        QTest::newRow("Malayalam box and list") << "ML-TTKarthika" << 12.0 << true << true;
        QTest::newRow("composing box") << "ML-TTKarthika" << 14.25 << true << true;
        QTest::newRow("keypad keys") << "ML-TTKarthika" << 15.75 << true << true;
        QTest::newRow("Malayalam regular") << "ML-TTKarthika" << 12.0 << false << true;
        QTest::newRow("name in other case") << "ml-ttkarthika" << 12.0 << true << true;
        QTest::newRow("English list") << "Arial" << 9.0 << false << false;
        QTest::newRow("window default") << "MS Sans Serif" << 8.25 << false << false;
    }

    void controlFonts()
    {
        QFETCH(QString, family);
        QFETCH(qreal, points);
        QFETCH(bool, bold);
        QFETCH(bool, malayalam);
        const QFont f = fonts::font(family, points, bold);
        QCOMPARE(f.pointSizeF(), points);
        QCOMPARE(f.bold(), bold);
        QCOMPARE(bool(f.styleStrategy() & QFont::NoFontMerging), malayalam);
        if (!malayalam) {
            QCOMPARE(f.family(), family);
            return;
        }
        QCOMPARE(f.family(), fonts::malayalamFamily());
        if (fonts::malayalamFamily() != ours)
            QSKIP("the real ML-TTKarthika is installed");
        // The weight is the generated file's own, not a synthesized one.
        const QRawFont raw = QRawFont::fromFont(f);
        QCOMPARE(raw.familyName(), ours);
        QCOMPARE(raw.styleName(), bold ? QStringLiteral("Bold") : QStringLiteral("Regular"));
        QCOMPARE(QFontInfo(f).family(), ours);
    }

    void malayalamFamilyIsOursWithoutTheRealFont()
    {
        if (QFontDatabase::families().contains(QStringLiteral("ML-TTKarthika")))
            QCOMPARE(fonts::malayalamFamily(), QStringLiteral("ML-TTKarthika"));
        else
            QCOMPARE(fonts::malayalamFamily(), ours);
    }

    // Spot checks that a code draws the glyph Rachana shapes for what the code shows: letters,
    // lone signs (shaped there with a dotted circle), the pre-base signs, conjuncts, chillus,
    // a composite, and the codes that draw as themselves.
    void codeDrawsWhatItShows_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<bool>("bold");
        const struct {
            int code;
            const char16_t* shows;
        } checks[] = {
            {0x41, u"അ"}, {0x49, u"ക"}, {0x6C, u"ഹ"}, {0x6D, u"ാ"}, {0x73, u"െ"},
            {0x76, u"്"}, {0x79, u"്യ"}, {0x7B, u"്ര"}, {0x7D, u"്യൂ"}, {0xA1, u"ക്ക"},
            {0xAC, u"ൺ"}, {0xAD, u"ണ്ട"}, {0xB6, u"ന്ന"}, {0xC0, u"ർ"}, {0xCC, u"സ്റ്റ"},
            {0xE4, u"റ്റ"}, {0xE8, u"രേ"}, {0xED, u"യ്ക്ക"}, {0xF2, u"ന്മ"},
            {0x24, u"$"}, {0x31, u"1"}, {0xFE, u"-"},
            {0xDE, u"Þ"}, // the table's entry for it is a slip: it draws as itself
        };
        for (bool bold : {false, true})
            for (const auto& c : checks)
                QTest::addRow("0x%02X %s", c.code, bold ? "bold" : "regular")
                    << c.code << QString::fromUtf16(c.shows) << bold;
    }

    void codeDrawsWhatItShows()
    {
        QFETCH(int, code);
        QFETCH(QString, shows);
        QFETCH(bool, bold);
        QFont rachana(QStringLiteral("Rachana"));
        rachana.setBold(bold);
        rachana.setStyleStrategy(QFont::NoFontMerging);
        rachana = sized(rachana, emPixels);
        if (QFontInfo(rachana).family() != QStringLiteral("Rachana"))
            QSKIP("Rachana is not installed");

        const QPainterPath expected = shapedOutline(shows, rachana);
        const QPainterPath actual = shapedOutline(QString(ansi::chr(code)), ourFont(bold));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(actual.elementCount(), expected.elementCount());
        // Qt reads outlines through FreeType's hinter at the em size, which auto-hints Rachana
        // (it has no font program) and moves a point by a unit or two.
        for (int i = 0; i < actual.elementCount(); ++i) {
            const QPainterPath::Element a = actual.elementAt(i), e = expected.elementAt(i);
            QCOMPARE(a.type, e.type);
            QVERIFY2(qAbs(a.x - e.x) <= 2 && qAbs(a.y - e.y) <= 2,
                     qPrintable(QStringLiteral("point %1: (%2, %3), not (%4, %5)")
                                    .arg(i).arg(a.x).arg(a.y).arg(e.x).arg(e.y)));
        }
    }

    // Qt draws the soft hyphen, the Windows-1252 character of code 0xAD, as nothing: the code's
    // stand-in character must reach the screen as the conjunct.
    void softHyphenCodeIsDrawn()
    {
        for (bool bold : {false, true}) {
            const QFont f = fonts::font(ours, 12, bold);
            const QString word = text({0x44, 0xAD, 0x76}); // ഉണ്ട്
            QScopedPointer<QTextLayout> layout(laidOut(word, f));
            const auto runs = layout->glyphRuns();
            QCOMPARE(runs.size(), 1);
            QCOMPARE(runs[0].glyphIndexes().size(), 3);
            QVERIFY(!runs[0].rawFont().pathForGlyph(runs[0].glyphIndexes()[1]).isEmpty());
            QVERIFY(QFontMetricsF(f).horizontalAdvance(QString(ansi::chr(0xAD))) > 0);
        }
    }

    void wordIsDrawnInStoredOrder_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("bold");
        const struct {
            const char* name;
            QString codes;
        } words[] = {
            {"kerala: pre-base vowel sign first", text({0x74, 0x49, 0x63, 0x66, 0x77})},
            {"prakasham: pre-base ra sign first", text({0x7B, 0x5D, 0x49, 0x6D, 0x69, 0x77})},
            {"kshethram: both pre-base signs", text({0x74, 0xA3, 0x7B, 0x58, 0x77})},
            {"kondu: split o sign around the soft hyphen code", text({0x73, 0x49, 0x6D, 0xAD, 0x70})},
            {"vidyarthi: post-base ya, chillu r, conjunct", text({0x68, 0x6E, 0x5A, 0x79, 0x6D, 0xC0, 0xB0, 0x6E})},
            {"virama and anusvara at the end", text({0x49, 0x76, 0x61, 0x77})},
            {"two words and a digit", text({0x49, 0x6D, 0x61, 0x20, 0x31, 0x2C, 0x20, 0x5C, 0x70})},
        };
        for (bool bold : {false, true})
            for (const auto& w : words)
                QTest::addRow("%s, %s", w.name, bold ? "bold" : "regular") << w.codes << bold;
    }

    void wordIsDrawnInStoredOrder()
    {
        QFETCH(QString, word);
        QFETCH(bool, bold);
        const QFont f = fonts::font(QStringLiteral("ML-TTKarthika"), 12, bold);
        QScopedPointer<QTextLayout> layout(laidOut(word, f));
        const QTextLine line = layout->lineAt(0);

        // One caret stop per code, each right of the one before.
        for (int i = 0; i < word.size(); ++i) {
            QCOMPARE(layout->nextCursorPosition(i), i + 1);
            QVERIFY2(line.cursorToX(i + 1) > line.cursorToX(i), qPrintable(QString::number(i)));
        }

        // One glyph per code, the code's own, in the stored order, left to right.
        const auto runs = layout->glyphRuns();
        QCOMPARE(runs.size(), 1);
        const QGlyphRun& run = runs[0];
        QCOMPARE(run.rawFont().familyName(), fonts::malayalamFamily());
        QCOMPARE(run.glyphIndexes(), run.rawFont().glyphIndexesForString(word));
        for (int i = 1; i < run.positions().size(); ++i)
            QVERIFY(run.positions()[i].x() > run.positions()[i - 1].x());
    }
};

QTEST_MAIN(TestFonts)
#include "test_fonts.moc"
