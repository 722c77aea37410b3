// Unicode Malayalam entered into a box of ML-TT codes, a character at a time as a keyboard layout
// sends it, or all at once as a paste: the word before the caret is formed again with each
// character, so the codes come out in their visual order.
#include "core/mlttinput.h"

#include "core/ansi.h"
#include "core/mltt.h"
#include "testsupport.h"

#include <QTest>

namespace {

using testsupport::characters;
using testsupport::codes;
using testsupport::hex;

// A box's text before its caret after each piece is entered at the caret, the spelling kept from
// one piece to the next as the box keeps it.
QString entered(QString text, const QStringList& pieces)
{
    QString spelling;
    for (const QString& piece : pieces) {
        const mltt::Entered e = mltt::enter(text, piece, spelling);
        text = text.left(text.size() - e.replaced) + e.text;
        spelling = e.spelling;
    }
    return text;
}

} // namespace

class TestMlttInput : public QObject {
    Q_OBJECT

private slots:
    void entering_data();
    void entering();
    void replacesOnlyTheWordBeforeTheCaret();
    void sampleWordsKeyByKey();
};

void TestMlttInput::entering_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("after");

    const auto keys = [](const char16_t* text) { return characters(QString::fromUtf16(text)); };
    QTest::newRow("e sign after its consonant") << QString() << keys(u"കെ") << codes({0x73, 0x49});
    QTest::newRow("e sign after a conjunct with the ra sign")
        << QString() << keys(u"പ്രേമം") << codes({0x74, 0x7B, 0x5D, 0x61, 0x77});
    QTest::newRow("ai") << QString() << keys(u"കൈ") << codes({0x73, 0x73, 0x49});
    QTest::newRow("o as e and aa") << QString() << keys(u"ക\u0D46\u0D3E") << codes({0x73, 0x49, 0x6D});
    QTest::newRow("a keypad conjunct") << QString() << keys(u"ന്ന") << codes({0xB6});
    QTest::newRow("ra sign after a visible virama")
        << QString() << keys(u"സ്ത്രീ") << codes({0x6B, 0x76, 0x7B, 0x58, 0x6F});
    QTest::newRow("chillu with ZWJ") << QString() << keys(u"അവന്\u200D") << codes({0x41, 0x68, 0xB3});
    QTest::newRow("nta with the ZWJ chillu") << QString() << keys(u"എന്\u200D്റെ") << codes({0x46, 0x73, 0xE2});
    QTest::newRow("nta with the chillu") << QString() << keys(u"എൻ്റെ") << codes({0x46, 0x73, 0xE2});
    QTest::newRow("ZWNJ typed after the virama keeps it visible")
        << QString() << keys(u"ന്\u200Cന") << codes({0x5C, 0x76, 0x5C});
    QTest::newRow("e sign typed first, as the keypad composes") << QString() << keys(u"െക") << codes({0x73, 0x49});
    QTest::newRow("o sign with nothing before it") << QString() << keys(u"ൊ") << codes({0x73, 0x6D});
    QTest::newRow("a new word after a blank") << QString() << keys(u"ക െ") << codes({0x49, 0x20, 0x73});
    QTest::newRow("a joiner that joins nothing is dropped")
        << QString() << keys(u"ക\u200Cാ\u200D") << codes({0x49, 0x6D});
    QTest::newRow("a letter without a code stays") << QString() << keys(u"കൿ") << codes({0x49}) + QStringLiteral("ൿ");
    QTest::newRow("a letter without a code ends the word")
        << QString() << keys(u"ൿെ") << QStringLiteral("ൿ") + codes({0x73});
    QTest::newRow("text that is not Malayalam stays") << QString() << keys(u"கா") << QStringLiteral("கா");

    QTest::newRow("joins codes from the keypad") << codes({0x41, 0x49}) << keys(u"െ") << codes({0x41, 0x73, 0x49});
    QTest::newRow("joins a keypad conjunct") << codes({0x5C, 0x76}) << keys(u"ന") << codes({0xB6});
    QTest::newRow("codes typed as letters join too") << QStringLiteral("I") << keys(u"ു") << codes({0x49, 0x70});
    QTest::newRow("not across a blank") << codes({0x49, 0x20}) << keys(u"െ") << codes({0x49, 0x20, 0x73});
    QTest::newRow("not across a digit") << codes({0x49, 0x31}) << keys(u"ാ") << codes({0x49, 0x31, 0x6D});
    QTest::newRow("ASCII passes as itself")
        << codes({0x49}) << QStringList({"1-2 ?"}) << codes({0x49, 0x31, 0x2D, 0x32, 0x20, 0x3F});

    QTest::newRow("pasted at once") << QString() << QStringList({QStringLiteral("പ്രേമം")})
                                    << codes({0x74, 0x7B, 0x5D, 0x61, 0x77});
    QTest::newRow("pasted with blanks and digits") << QString() << QStringList({QStringLiteral("അമ്മ 2 കൈ")})
                                                   << codes({0x41, 0xBD, 0x20, 0x32, 0x20, 0x73, 0x73, 0x49});
    QTest::newRow("pasted after codes") << codes({0x49}) << QStringList({QStringLiteral("െട്ടിടം")})
                                        << codes({0x73, 0x49, 0xAB, 0x6E, 0x53, 0x77});
}

void TestMlttInput::entering()
{
    QFETCH(QString, before);
    QFETCH(QStringList, pieces);
    QFETCH(QString, after);
    QCOMPARE(hex(entered(before, pieces)), hex(after));
}

void TestMlttInput::replacesOnlyTheWordBeforeTheCaret()
{
    // The e sign stands before ക, ahead of the codes of the word before it; the word before the
    // blank is left alone.
    const mltt::Entered e = mltt::enter(codes({0x41, 0x20, 0x5C, 0x49}), QStringLiteral("െ"));
    QCOMPARE(e.replaced, 2);
    QCOMPARE(hex(e.text), hex(codes({0x5C, 0x73, 0x49})));
    QCOMPARE(e.spelling, QStringLiteral("നകെ"));
    // What changes nothing replaces nothing new: a ZWNJ at the end is only kept in the spelling.
    const mltt::Entered zwnj = mltt::enter(codes({0x5C, 0x76}), QStringLiteral("\u200C"));
    QCOMPARE(hex(zwnj.text), hex(codes({0x5C, 0x76}).right(zwnj.replaced)));
    QCOMPARE(zwnj.spelling, QStringLiteral("ന്\u200C"));
}

// Every Malayalam text of the sample, typed a character at a time, gives the codes the builder
// stores.
void TestMlttInput::sampleWordsKeyByKey()
{
    const QStringList texts = testsupport::sampleMalayalam();
    QVERIFY(!texts.isEmpty());
    for (const QString& text : texts)
        QCOMPARE(hex(entered(QString(), characters(text))), hex(mltt::fromUnicode(text)));
}

QTEST_APPLESS_MAIN(TestMlttInput)
#include "test_mlttinput.moc"
