// The program's Malayalam font: which font a control gets, a glyph for every ML-TT code, the glyph
// being the one the code shows, and a word's codes drawn left to right as they are stored; Rachana's
// glyph, in a place of its own, for each Malayalam character that has no code.
#include "core/ansi.h"
#include "core/mlttinput.h"
#include "fonts/fonts.h"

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
    QFont f = sized(fonts::font(ours, 12, bold), pixels);
    // With no font merging, a font draws every script from the font found for the first script it
    // is asked for; asked first for Malayalam, it would pass over ours (listed for Latin only) for
    // Rachana. A control asks for its metrics, Latin, before it lays out any text: so do we.
    QFontMetricsF(f).height();
    return f;
}

QFont rachana(bool bold)
{
    QFont f(QStringLiteral("Rachana"));
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoFontMerging);
    return sized(f, emPixels);
}

// The Malayalam characters that have no code: a box keeps them as they were typed.
QString uncodedMalayalam()
{
    QString chars;
    for (char16_t c = 0x0D00; c <= 0x0D7F; ++c) {
        const QString s(QChar{c});
        if (QChar(c).category() != QChar::Other_NotAssigned && mltt::enter({}, s).text == s)
            chars += s;
    }
    return chars;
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

// The differences between two outlines, point by point, or nothing. Qt reads outlines through
// FreeType's hinter at the em size, which auto-hints Rachana (it has no font program) and moves a
// point by a unit or two.
QString outlineDifference(const QPainterPath& actual, const QPainterPath& expected)
{
    if (actual.elementCount() != expected.elementCount())
        return QStringLiteral("%1 points, not %2").arg(actual.elementCount()).arg(expected.elementCount());
    for (int i = 0; i < actual.elementCount(); ++i) {
        const QPainterPath::Element a = actual.elementAt(i), e = expected.elementAt(i);
        if (a.type != e.type || qAbs(a.x - e.x) > 2 || qAbs(a.y - e.y) > 2)
            return QStringLiteral("point %1: (%2, %3), not (%4, %5)").arg(i).arg(a.x).arg(a.y).arg(e.x).arg(e.y);
    }
    return {};
}

// The glyphs that draw `length` characters from `from` on (-1: all), and the families of their fonts.
struct Glyphs {
    QList<quint32> indexes;
    QList<QPointF> positions;
    QStringList fonts;
};
Glyphs glyphs(QTextLayout& layout, qsizetype from, qsizetype length)
{
    Glyphs g;
    for (const QGlyphRun& run : layout.glyphRuns(int(from), int(length))) {
        g.indexes += run.glyphIndexes();
        g.positions += run.positions();
        if (!g.fonts.contains(run.rawFont().familyName()))
            g.fonts << run.rawFont().familyName();
    }
    return g;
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
            {0x41, u"അ"},  {0x49, u"ക"}, {0x6C, u"ഹ"},   {0x6D, u"ാ"},  {0x73, u"െ"},  {0x76, u"്"},
            {0x79, u"്യ"},  {0x7B, u"്ര"}, {0x7D, u"്യൂ"},   {0xA1, u"ക്ക"}, {0xAC, u"ൺ"},  {0xAD, u"ണ്ട"},
            {0xB6, u"ന്ന"}, {0xC0, u"ർ"}, {0xCC, u"സ്റ്റ"}, {0xE4, u"റ്റ"}, {0xE8, u"രേ"}, {0xED, u"യ്ക്ക"},
            {0xF2, u"ന്മ"}, {0x24, u"$"}, {0x31, u"1"},   {0xFE, u"-"},  {0xDE, u"Þ"}, // the table's entry for it is a
                                                                                      // slip: it draws as itself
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
        if (QFontInfo(rachana(bold)).family() != QStringLiteral("Rachana"))
            QSKIP("Rachana is not installed");

        const QPainterPath expected = shapedOutline(shows, rachana(bold));
        const QPainterPath actual = shapedOutline(QString(ansi::chr(code)), ourFont(bold));
        QVERIFY(!expected.isEmpty());
        const QString difference = outlineDifference(actual, expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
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

    // Each Malayalam character without a code draws Rachana's glyph of it alone (the bold takes the
    // regular's where Rachana Bold has none); one that Rachana cannot draw stays missing.
    void uncodedMalayalamDrawsRachanasGlyph_data()
    {
        QTest::addColumn<QString>("c");
        QTest::addColumn<bool>("bold");
        for (bool bold : {false, true})
            for (QChar c : uncodedMalayalam())
                QTest::addRow("U+%04X %s", c.unicode(), bold ? "bold" : "regular") << QString(c) << bold;
    }
    void uncodedMalayalamDrawsRachanasGlyph()
    {
        QFETCH(QString, c);
        QFETCH(bool, bold);
        if (QFontInfo(rachana(false)).family() != QStringLiteral("Rachana"))
            QSKIP("Rachana is not installed");
        const QFont font = ourFont(bold);
        const bool sourceBold = bold && QRawFont::fromFont(rachana(true)).supportsCharacter(c[0]);
        const bool drawable = QRawFont::fromFont(rachana(sourceBold)).supportsCharacter(c[0]);
        QCOMPARE(QRawFont::fromFont(font).supportsCharacter(c[0]), drawable);
        if (!drawable)
            return;
        QScopedPointer<QTextLayout> layout(laidOut(c, font));
        const auto runs = layout->glyphRuns();
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].rawFont().familyName(), ours);
        QCOMPARE(runs[0].glyphIndexes().size(), 1);

        // The same outline, wherever it stands: a sign may keep the place of the dotted circle it
        // is shaped on, or be moved into the line.
        const QPainterPath expected = shapedOutline(c, rachana(sourceBold));
        QPainterPath actual = shapedOutline(c, font);
        actual.translate(expected.controlPointRect().topLeft() - actual.controlPointRect().topLeft());
        const QString difference = outlineDifference(actual, expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Between two codes, each has a place of its own, its ink not over the code before it and
    // inside the line that the boxes were sized for. (A shaper sets a combining sign that a font
    // does not declare a base glyph over the glyph before it, with no width.)
    void uncodedMalayalamHasAPlaceOfItsOwn_data() { uncodedMalayalamDrawsRachanasGlyph_data(); }
    void uncodedMalayalamHasAPlaceOfItsOwn()
    {
        QFETCH(QString, c);
        QFETCH(bool, bold);
        if (!QRawFont::fromFont(rachana(false)).supportsCharacter(c[0]))
            return; // left missing, as the test above checks
        const QString ka = text({0x49});
        QScopedPointer<QTextLayout> layout(laidOut(ka + c + ka, ourFont(bold)));
        const Glyphs g = glyphs(*layout, 0, -1);
        QCOMPARE(g.indexes.size(), 3);
        const QRawFont raw = layout->glyphRuns()[0].rawFont();
        const auto advances = raw.advancesForGlyphIndexes(g.indexes, QRawFont::UseDesignMetrics);
        QCOMPARE(g.positions[1].x(), g.positions[0].x() + advances[0].x());
        QVERIFY2(g.positions[2].x() > g.positions[1].x(), qPrintable(QString::number(g.positions[2].x())));
        const QRectF ink = raw.pathForGlyph(g.indexes[1]).boundingRect().translated(g.positions[1]);
        const qreal lineHeight = layout->lineAt(0).height();
        const QString where = QStringLiteral("ink (%1, %2)-(%3, %4), glyph at %5, line 0 to %6")
                                  .arg(ink.left())
                                  .arg(ink.top())
                                  .arg(ink.right())
                                  .arg(ink.bottom())
                                  .arg(g.positions[1].x())
                                  .arg(lineHeight);
        QVERIFY2(ink.center().x() > g.positions[1].x(), qPrintable(where));
        QVERIFY2(ink.top() >= 0 && ink.bottom() <= lineHeight, qPrintable(where));
    }

    // Codes around a character without one are drawn as they are without it: the same glyphs in
    // the same places, the ones after it moved on by its advance, on a line of the same height.
    void codesAroundUncodedMalayalamAreDrawnAsAlone_data()
    {
        QTest::addColumn<QString>("c");
        QTest::addColumn<bool>("bold");
        for (bool bold : {false, true})
            for (const char16_t* c : {u"ൿ", u"൧", u"ഀ", u"ൢ", u"ൎ", u"ഩ"})
                QTest::addRow("U+%04X %s", c[0], bold ? "bold" : "regular") << QString::fromUtf16(c) << bold;
    }
    void codesAroundUncodedMalayalamAreDrawnAsAlone()
    {
        QFETCH(QString, c);
        QFETCH(bool, bold);
        const QString before = text({0x74, 0x49, 0x63, 0x66}); // കേരള
        const QString after = text({0x68, 0x6E, 0x5A, 0x76});  // വിദ്
        const QFont font = ourFont(bold);
        QScopedPointer<QTextLayout> plain(laidOut(before + after, font));
        QScopedPointer<QTextLayout> mixed(laidOut(before + c + after, font));
        const qsizetype n = before.size();

        const Glyphs mixedBefore = glyphs(*mixed, 0, n), plainBefore = glyphs(*plain, 0, n);
        QCOMPARE(mixedBefore.indexes, plainBefore.indexes);
        QCOMPARE(mixedBefore.positions, plainBefore.positions);
        const Glyphs all = glyphs(*mixed, 0, -1);
        QCOMPARE(all.indexes.size(), before.size() + 1 + after.size());
        QVERIFY(!all.indexes.contains(0));
        QCOMPARE(all.fonts, QStringList({ours}));
        for (int i = 1; i < all.positions.size(); ++i)
            QVERIFY(all.positions[i].x() > all.positions[i - 1].x());

        const Glyphs mixedAfter = glyphs(*mixed, n + 1, after.size()), plainAfter = glyphs(*plain, n, after.size());
        QCOMPARE(mixedAfter.indexes, plainAfter.indexes);
        const QRawFont raw = mixed->glyphRuns()[0].rawFont();
        const QPointF advance = raw.advancesForGlyphIndexes({all.indexes[n]}, QRawFont::UseDesignMetrics)[0];
        for (int i = 0; i < plainAfter.positions.size(); ++i)
            QCOMPARE(mixedAfter.positions[i], plainAfter.positions[i] + advance);
        QCOMPARE(mixed->lineAt(0).ascent(), plain->lineAt(0).ascent());
        QCOMPARE(mixed->lineAt(0).height(), plain->lineAt(0).height());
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
