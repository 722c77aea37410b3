// The ML-TT code table, data/mltt.tsv, read here on its own: the conversion shows each code as the
// table says, the program's font has a glyph at each code's character, and every keypad key adds
// a code of the table. A change to the table that one of them does not follow fails here.
#include "core/ansi.h"
#include "core/keycodes.h"
#include "core/mltt.h"
#include "fonts/fonts.h"

#include <QFile>
#include <QPainterPath>
#include <QRawFont>
#include <QtTest>

namespace {

struct Entry {
    int code;
    QString shows;
};

QList<Entry> readTable()
{
    QList<Entry> table;
    QFile f(QStringLiteral(VOCARA_SOURCE_DIR "/data/mltt.tsv"));
    if (!f.open(QIODevice::ReadOnly))
        return table;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        QString shows;
        for (const QString& point : fields.value(2).split(QLatin1Char(' ')))
            shows += QChar(char16_t(point.mid(2).toUInt(nullptr, 16)));
        table.append({fields[0].toInt(nullptr, 16), shows});
    }
    return table;
}

const QList<Entry>& table()
{
    static const QList<Entry> t = readTable();
    return t;
}

} // namespace

class TestCodeTable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(table().size() > 100, "data/mltt.tsv is missing or short"); }

    void conversionShowsWhatTheTableSays()
    {
        for (const Entry& e : table())
            QCOMPARE(mltt::toUnicode(QString(ansi::chr(e.code))), e.shows.normalized(QString::NormalizationForm_C));
    }

    void fontHasAGlyphAtEveryCode_data()
    {
        QTest::addColumn<bool>("bold");
        QTest::newRow("regular") << false;
        QTest::newRow("bold") << true;
    }

    void fontHasAGlyphAtEveryCode()
    {
        QFETCH(bool, bold);
        QFont f = fonts::font(QStringLiteral("Vocara ML"), 12, bold);
        f.setPixelSize(32);
        const QRawFont raw = QRawFont::fromFont(f);
        QCOMPARE(raw.familyName(), QStringLiteral("Vocara ML"));
        for (const Entry& e : table()) {
            const QString where = QStringLiteral("code 0x%1").arg(e.code, 2, 16, QLatin1Char('0'));
            const auto glyphs = raw.glyphIndexesForString(QString(ansi::chr(e.code)));
            QVERIFY2(glyphs.size() == 1 && glyphs[0] != 0, qPrintable(where + ": the missing-glyph box"));
            QVERIFY2(!raw.pathForGlyph(glyphs[0]).boundingRect().isEmpty(), qPrintable(where));
            QVERIFY2(raw.advancesForGlyphIndexes(glyphs)[0].x() > 0, qPrintable(where));
        }
    }

    void everyKeyAddsACodeOfTheTable()
    {
        QSet<int> codes;
        for (const Entry& e : table())
            codes.insert(e.code);
        for (int key = 0; key < keycodes::keyCount; ++key)
            QVERIFY2(codes.contains(keycodes::addedCode(key)), qPrintable(QString::number(key)));
    }
};

QTEST_MAIN(TestCodeTable)
#include "test_codetable.moc"
