// Unicode Malayalam <-> ML-TT codes: the visual reordering, the composed vowels, the chillus, and
// the rule that the codes written are the ones the keypad composes.
#include "core/mltt.h"

#include "core/ansi.h"
#include "keypad/keys.h"
#include "testsupport.h"

#include <QSet>
#include <QTest>

#include <stdexcept>

namespace {

using testsupport::codes;
using testsupport::hex;

// Expected text goes through this before it is compared with what toUnicode() returns, so a row
// passes however its own vowel signs are encoded: U+0D46 followed by U+0D3E, for example, becomes
// the single U+0D4A.
QString nfc(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

// What the keypad can add, and the codes that nothing on it composes (ൃ and ൹); digits, blank
// and punctuation 0x20-0x40 come from the keyboard.
QSet<int> composable()
{
    QSet<int> set{0x72, 0xE5};
    for (int c = 0x20; c <= 0x40; ++c)
        set.insert(c);
    // A key counts by its caption code unless that is zero, and then by its picture code.
    // composed() makes the same choice, and the two have to stay in step.
    for (int key = 0; key < keypad::keyCount; ++key)
        set.insert(keypad::captionCode(key) ? keypad::captionCode(key) : keypad::pictureCode(key));
    return set;
}

// The codes that pressing `keys` on the keypad composes.
QString composed(const QList<int>& keys)
{
    // The codes are appended in the order of the presses and nothing is reordered, so callers list
    // the keys in visual order. Keys 5, 43, 84 must give 0x46, 0x73, 0xE2, where the e sign comes
    // before the letter it belongs to.
    QString text;
    for (int key : keys)
        text += ansi::chr(keypad::captionCode(key) ? keypad::captionCode(key) : keypad::pictureCode(key));
    return text;
}

} // namespace

// Qt Test runs a slot once for each row of the table that the slot of the same name ending in
// _data fills.
class TestMltt : public QObject {
    Q_OBJECT

private slots:
    void bothWays_data();
    void bothWays();
    void otherSpellings_data();
    void otherSpellings();
    void spellingsAgreeWithTheKeypad_data();
    void spellingsAgreeWithTheKeypad();
    void tableCodes_data();
    void tableCodes();
    void failures_data();
    void failures();
    void sampleLexicon();
};

// Rows here must survive the round trip: the text gives exactly these codes, and the codes give
// the same text back after nfc(). A spelling that comes back in another form belongs in
// otherSpellings_data().
void TestMltt::bothWays_data()
{
    QTest::addColumn<QString>("unicode");
    QTest::addColumn<QString>("codes");

    QTest::newRow("keypad conjunct") << "അമ്മ" << codes({0x41, 0xBD});
    QTest::newRow("trailing virama") << "പിതാവ്" << codes({0x5D, 0x6E, 0x58, 0x6D, 0x68, 0x76});
    // Unicode stores the e sign after its consonant, but the codes follow the eye, so 0x73 moves
    // in front of 0x49. The i sign 0x6E, which is drawn after its letter, keeps its place.
    QTest::newRow("e before its consonant") << "കെട്ടിടം" << codes({0x73, 0x49, 0xAB, 0x6E, 0x53, 0x77});
    QTest::newRow("ee before its consonant") << "മേശ" << codes({0x74, 0x61, 0x69});
    QTest::newRow("ai as two e") << "കൈ" << codes({0x73, 0x73, 0x49});
    QTest::newRow("ra sign before its consonant") << "പുത്രി" << codes({0x5D, 0x70, 0x7B, 0x58, 0x6E});
    // With both signs on one consonant the order is vowel sign, ra sign, consonant: 0x74, 0x7B,
    // 0x5D.
    QTest::newRow("vowel sign before the ra sign") << "പ്രേമം" << codes({0x74, 0x7B, 0x5D, 0x61, 0x77});
    QTest::newRow("ai before the ra sign")
        << "ക്രൈസ്തവൻ" << codes({0x73, 0x73, 0x7B, 0x49, 0x6B, 0x76, 0x58, 0x68, 0xB3});
    // The ra sign moves in front of the last consonant and not of the whole cluster. Here 0x7B
    // follows sa and its virama (0x6B, 0x76) and stands right before 0x58.
    QTest::newRow("ra sign after a visible virama") << "സ്ത്രീ" << codes({0x6B, 0x76, 0x7B, 0x58, 0x6F});
    QTest::newRow("ra sign on a conjunct") << "യന്ത്രം" << codes({0x62, 0x7B, 0xB4, 0x77});
    QTest::newRow("ra sign on nda") << "ചന്ദ്രൻ" << codes({0x4E, 0x7B, 0xB5, 0xB3});
    QTest::newRow("ee after a visible virama") << "സ്നേഹം" << codes({0x6B, 0x76, 0x74, 0x5C, 0x6C, 0x77});
    QTest::newRow("o split around its consonant") << "കൊമ്പ്" << codes({0x73, 0x49, 0x6D, 0xBC, 0x76});
    QTest::newRow("oo split around its consonant") << "പോലീസ്" << codes({0x74, 0x5D, 0x6D, 0x65, 0x6F, 0x6B, 0x76});
    // U+0D4C puts 0x73 before the consonant and 0x75 after it, while U+0D57 in the next row writes
    // 0x75 alone. That difference is what lets each of them come back as it was.
    QTest::newRow("au split around its consonant") << "പൌരൻ" << codes({0x73, 0x5D, 0x75, 0x63, 0xB3});
    QTest::newRow("au length mark alone") << "കൗതുകം" << codes({0x49, 0x75, 0x58, 0x70, 0x49, 0x77});
    // The ya sign 0x79 belongs to the cluster, so the second half of the vowel, 0x6D, comes after
    // it.
    QTest::newRow("oo split around a conjunct with ya") << "ക്യോ" << codes({0x74, 0x49, 0x79, 0x6D});
    QTest::newRow("ii as i and au mark") << "ഈച്ച" << codes({0x43, 0x75, 0xA8});
    QTest::newRow("uu as u and au mark") << "ഊഞ്ഞാൽ" << codes({0x44, 0x75, 0xAA, 0x6D, 0xC2});
    QTest::newRow("ai as e sign and e") << "ഐസ്" << codes({0x73, 0x46, 0x6B, 0x76});
    QTest::newRow("oo as o and aa sign") << "ഓണം" << codes({0x48, 0x6D, 0x57, 0x77});
    QTest::newRow("au as o and au mark") << "ഔഷധം" << codes({0x48, 0x75, 0x6A, 0x5B, 0x77});
    QTest::newRow("atomic chillus") << "ൺ ൻ ർ ൽ ൾ" << codes({0xAC, 0x20, 0xB3, 0x20, 0xC0, 0x20, 0xC2, 0x20, 0xC4});
    // A single code for this syllable exists (0xE6 in tableCodes_data()), but fromUnicode() writes
    // the pair that the keypad composes.
    QTest::newRow("ku as ka and u") << "കുട" << codes({0x49, 0x70, 0x53});
    QTest::newRow("kku as kka and u") << "നീക്കുക" << codes({0x5C, 0x6F, 0xA1, 0x70, 0x49});
    QTest::newRow("ttha with a visible virama") << "അർത്ഥം" << codes({0x41, 0xC0, 0x58, 0x76, 0x59, 0x77});
    QTest::newRow("kla with a visible virama") << "ക്ലാസ്" << codes({0x49, 0x76, 0x65, 0x6D, 0x6B, 0x76});
    QTest::newRow("ya sign and uu") << "കമ്പ്യൂട്ടർ" << codes({0x49, 0xBC, 0x79, 0x71, 0xAB, 0xC0});
    QTest::newRow("ya sign") << "വിദ്യ" << codes({0x68, 0x6E, 0x5A, 0x79});
    QTest::newRow("va sign") << "സ്വർണം" << codes({0x6B, 0x7A, 0xC0, 0x57, 0x77});
    QTest::newRow("tta as the keypad's code") << "കാറ്റ്" << codes({0x49, 0x6D, 0xE4, 0x76});
    QTest::newRow("stta as sa, virama, tta") << "സിസ്റ്റർ" << codes({0x6B, 0x6E, 0x6B, 0x76, 0xE4, 0xC0});
    QTest::newRow("nna, the longest conjunct") << "ഒന്ന്" << codes({0x48, 0xB6, 0x76});
    QTest::newRow("nma without a key") << "ജന്മം" << codes({0x50, 0x5C, 0x76, 0x61, 0x77});
    QTest::newRow("kssa") << "ലക്ഷ്മി" << codes({0x65, 0xA3, 0x76, 0x61, 0x6E});
    QTest::newRow("vocalic r sign, no key") << "കൃഷി" << codes({0x49, 0x72, 0x6A, 0x6E});
    QTest::newRow("date mark, no key") << "൹" << codes({0xE5});
    // The conjunct takes one code, 0xE2, and the e sign goes in front of it. In the next row the
    // chillu is a letter of its own, so 0x73 passes over 0x64 alone and stops after 0xB3.
    QTest::newRow("nta as the keypad's code") << "എന്റെ" << codes({0x46, 0x73, 0xE2});
    QTest::newRow("chillu n before ra, not nta") << "എൻറെ" << codes({0x46, 0xB3, 0x73, 0x64});
    // Without the joiner the same letters would be written as the conjunct 0xB6. toUnicode()
    // therefore has to put U+200C back when it reads 0x5C, 0x76, 0x5C, or the codes would change
    // on the next conversion.
    QTest::newRow("ZWNJ keeps a keypad conjunct apart") << QStringLiteral("ന്\u200Cന") << codes({0x5C, 0x76, 0x5C});
    QTest::newRow("ZWNJ keeps a conjunct apart before a vowel sign")
        << QStringLiteral("ന്\u200Cനെ") << codes({0x5C, 0x76, 0x73, 0x5C});
    // Conjuncts are taken from the left, so the first pair becomes 0xB6 and the third letter stays
    // apart by itself. A joiner is not needed to get these codes again, and toUnicode() adds none.
    QTest::newRow("no ZWNJ after a conjunct") << "ന്ന്ന" << codes({0xB6, 0x76, 0x5C});
    QTest::newRow("ZWNJ keeps the next conjunct apart") << QStringLiteral("ന്\u200Cന്ന") << codes({0x5C, 0x76, 0xB6});
    QTest::newRow("ZWNJ keeps ya apart") << QStringLiteral("ക്\u200Cയ") << codes({0x49, 0x76, 0x62});
    QTest::newRow("ZWNJ keeps va apart after a conjunct") << QStringLiteral("ന്ന്\u200Cവ") << codes({0xB6, 0x76, 0x68});
    QTest::newRow("ZWNJ keeps ra apart") << QStringLiteral("ക്\u200Cര") << codes({0x49, 0x76, 0x63});
    // The joiner changes the grouping of the whole cluster. With it, ka stands alone and the ra
    // sign goes before ya: 0x49, 0x76, 0x7B, 0x62. Without it, two rows below, ka takes the ya
    // sign and ra follows a visible virama: 0x49, 0x79, 0x76, 0x63.
    QTest::newRow("ZWNJ keeps ra apart from a ya sign's ra")
        << QStringLiteral("ക്\u200Cയ്ര") << codes({0x49, 0x76, 0x7B, 0x62});
    QTest::newRow("no ZWNJ where the virama shows anyway") << "ക്യ്ര" << codes({0x49, 0x79, 0x76, 0x63});
    // This holds for blank, digits and punctuation, whose codes equal their ASCII values. Latin
    // letters are refused, as failures_data() shows.
    QTest::newRow("ASCII passes as itself")
        << "$1-2 (3), 4%!" << codes({0x24, 0x31, 0x2D, 0x32, 0x20, 0x28, 0x33, 0x29, 0x2C, 0x20, 0x34, 0x25, 0x21});
    QTest::newRow("empty") << "" << QString();
}

void TestMltt::bothWays()
{
    QFETCH(QString, unicode);
    QFETCH(QString, codes);
    QCOMPARE(hex(mltt::fromUnicode(unicode)), hex(codes));
    // The way back starts from the row's codes and not from the result above, so each direction is
    // checked against fixed data and two errors cannot cancel out.
    QCOMPARE(mltt::toUnicode(codes), nfc(unicode));
}

// Several spellings lead to the same codes, so the original cannot be recovered. The third column,
// `back`, is the one form that toUnicode() chooses.
void TestMltt::otherSpellings_data()
{
    QTest::addColumn<QString>("unicode");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("back");

    QTest::newRow("chillus with ZWJ") << QStringLiteral("ണ്\u200D ന്\u200D ര്\u200D ല്\u200D ള്\u200D")
                                      << codes({0xAC, 0x20, 0xB3, 0x20, 0xC0, 0x20, 0xC2, 0x20, 0xC4}) << "ൺ ൻ ർ ൽ ൾ";
    QTest::newRow("chillu with ZWJ in a word") << QStringLiteral("അവന്\u200D") << codes({0x41, 0x68, 0xB3}) << "അവൻ";
    QTest::newRow("o decomposed") << QStringLiteral("ക\u0D46\u0D3E") << codes({0x73, 0x49, 0x6D}) << "കൊ";
    QTest::newRow("au decomposed") << QStringLiteral("പ\u0D46\u0D57") << codes({0x73, 0x5D, 0x75}) << "പൌ";
    // Sa and na have no joined code, so the virama shows with or without the joiner. The codes
    // equal those of the plain spelling, and the joiner is lost on the way back.
    QTest::newRow("ZWNJ after a virama") << QStringLiteral("സ്\u200Cനേഹം") << codes({0x6B, 0x76, 0x74, 0x5C, 0x6C, 0x77})
                                         << "സ്നേഹം";
    QTest::newRow("ZWNJ where the virama shows anyway")
        << QStringLiteral("ക്\u200Cസ") << codes({0x49, 0x76, 0x6B}) << "ക്സ";
    QTest::newRow("ZWNJ at the end") << QStringLiteral("ക്\u200C") << codes({0x49, 0x76}) << "ക്";
    QTest::newRow("nta written with the chillu") << QStringLiteral("എൻ്റെ") << codes({0x46, 0x73, 0xE2}) << "എന്റെ";
    QTest::newRow("nta written with the ZWJ chillu")
        << QStringLiteral("എന്\u200D്റെ") << codes({0x46, 0x73, 0xE2}) << "എന്റെ";
}

void TestMltt::otherSpellings()
{
    QFETCH(QString, unicode);
    QFETCH(QString, codes);
    QFETCH(QString, back);
    QCOMPARE(hex(mltt::fromUnicode(unicode)), hex(codes));
    // The text is compared as written, without nfc(), so a new row must give `back` in composed
    // form.
    QCOMPARE(mltt::toUnicode(codes), back);
}

void TestMltt::spellingsAgreeWithTheKeypad_data()
{
    QTest::addColumn<QString>("spelling");
    QTest::addColumn<QList<int>>("keys");

    const struct {
        const char* word;
        QList<const char16_t*> spellings;
        // Key numbers in the order of pressing. In the last word 43, the e sign, comes before 8,
        // the ka, although the spelling has them the other way round.
        QList<int> keys;
    } words[] = {
        {"avan", {u"അവൻ", u"അവന്\u200D"}, {0, 33, 64}},
        {"aan", {u"ആൺ", u"ആണ്\u200D"}, {1, 87}},
        {"kaar", {u"കാർ", u"കാര്\u200D"}, {8, 38, 63}},
        {"paal", {u"പാൽ", u"പാല്\u200D"}, {46, 38, 62}},
        {"aval", {u"അവൾ", u"അവള്\u200D"}, {0, 33, 65}},
        {"ente", {u"എന്റെ", u"എൻ്റെ", u"എന്\u200D്റെ"}, {5, 43, 84}},
        {"kontu", {u"കൊണ്ടു", u"ക\u0D46\u0D3Eണ്ടു"}, {43, 8, 38, 68, 41}},
    };
    // The row name carries the spelling in hex because the spellings of a word can look the same
    // on the screen.
    for (const auto& w : words)
        for (const char16_t* spelling : w.spellings)
            QTest::addRow("%s: %s", w.word, qPrintable(hex(QString::fromUtf16(spelling))))
                << QString::fromUtf16(spelling) << w.keys;
}

// Every spelling in use gives the codes the keypad composes for the word, so a meaning stored from
// any of them is found from the keypad.
void TestMltt::spellingsAgreeWithTheKeypad()
{
    QFETCH(QString, spelling);
    QFETCH(QList<int>, keys);
    QCOMPARE(hex(mltt::fromUnicode(spelling)), hex(composed(keys)));
}

// These codes can be read but are not written. Each row gives the code, its meaning, and the
// different codes that fromUnicode() produces for that meaning, so converting there and back
// replaces the first with the last.
void TestMltt::tableCodes_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("unicode");
    QTest::addColumn<QString>("keypadCodes");

    QTest::newRow("0xE6 ku") << codes({0xE6}) << "കു" << codes({0x49, 0x70});
    QTest::newRow("0xE7 kku") << codes({0xE7}) << "ക്കു" << codes({0xA1, 0x70});
    QTest::newRow("0xB0 ttha") << codes({0xB0}) << "ത്ഥ" << codes({0x58, 0x76, 0x59});
    QTest::newRow("0xA2 kla") << codes({0xA2}) << "ക്ല" << codes({0x49, 0x76, 0x65});
    // One code stands for the ya sign and the vowel together. It is written back as two, so 0x49,
    // 0x7C becomes 0x49, 0x79, 0x70.
    QTest::newRow("0x7C yu sign") << codes({0x49, 0x7C}) << "ക്യു" << codes({0x49, 0x79, 0x70});
    QTest::newRow("0x7D yuu sign") << codes({0x49, 0x7D}) << "ക്യൂ" << codes({0x49, 0x79, 0x71});
    QTest::newRow("0xC1 tta") << codes({0xC1}) << "റ്റ" << codes({0xE4});
    QTest::newRow("0xCC stta") << codes({0xCC}) << "സ്റ്റ" << codes({0x6B, 0x76, 0xE4});
    QTest::newRow("0xB7 nma") << codes({0xB7}) << "ന്മ" << codes({0x5C, 0x76, 0x61});
    QTest::newRow("0xF2 nma") << codes({0xF2}) << "ന്മ" << codes({0x5C, 0x76, 0x61});
    // The vowel is inside the code here. When it is written back it gets a code of its own in
    // front of the consonant: 0x74, 0x63.
    QTest::newRow("0xE8 ree") << codes({0xE8}) << "രേ" << codes({0x74, 0x63});
    QTest::newRow("0xEC nnu") << codes({0xEC}) << "ന്നു" << codes({0xB6, 0x70});
    QTest::newRow("0xED ykka") << codes({0xED}) << "യ്ക്ക" << codes({0x62, 0x76, 0xA1});
    QTest::newRow("0xFE hyphen") << codes({0xFE}) << "-" << codes({0x2D});
    QTest::newRow("oo split around 0xC1") << codes({0x74, 0xC1, 0x6D}) << "റ്റോ" << codes({0x74, 0xE4, 0x6D});
    // A chillu followed by a virama is read as the start of the conjunct, unlike 0xB3 directly
    // before a letter, which stays a chillu.
    QTest::newRow("chillu n, virama and rra: nta") << codes({0xB3, 0x76, 0x64}) << "ന്റ" << codes({0xE2});
}

void TestMltt::tableCodes()
{
    QFETCH(QString, codes);
    QFETCH(QString, unicode);
    QFETCH(QString, keypadCodes);
    QCOMPARE(mltt::toUnicode(codes), unicode);
    QCOMPARE(hex(mltt::fromUnicode(unicode)), hex(keypadCodes));
}

// The flag selects the direction of the conversion. The messages are compared in full, so a change
// of their wording has to be made here too.
void TestMltt::failures_data()
{
    QTest::addColumn<bool>("toUnicode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("atomic chillu k") << false << "ൿ"
                                     << "no ML-TT form for U+0D7F";
    // The three characters count as one chillu, so the message names U+0D7F and not the joiner at
    // the end of the text.
    QTest::newRow("chillu k with ZWJ") << false << QStringLiteral("ക്\u200D") << "no ML-TT form for U+0D7F";
    // 0x43 is also the code of a Malayalam vowel. Refusing the letter keeps Latin text from
    // turning into Malayalam unnoticed.
    QTest::newRow("Latin letter") << false << "അCAT"
                                  << "no ML-TT form for U+0043";
    QTest::newRow("vocalic l") << false << "ഌ"
                               << "no ML-TT form for U+0D0C";
    QTest::newRow("nnna") << false << "ഩ"
                          << "no ML-TT form for U+0D29";
    QTest::newRow("nnna after a virama") << false << "അന്ഩ"
                                         << "no ML-TT form for U+0D29";
    QTest::newRow("tttta") << false << "ഺ"
                           << "no ML-TT form for U+0D3A";
    QTest::newRow("tab") << false << "ക\tക"
                         << "no ML-TT form for U+0009";
    QTest::newRow("ZWJ not after a virama") << false << QStringLiteral("ക\u200Dക") << "no ML-TT form for U+200D";
    // The character takes two UTF-16 units, and the message must name the whole code point and not
    // half of the pair.
    QTest::newRow("beyond the BMP") << false << QStringLiteral("ക\U0001F600") << "no ML-TT form for U+1F600";
    // A sign that is drawn on the left needs a consonant to move in front of. A vowel letter or a
    // consonant closed by a visible virama does not serve, as the next two rows check.
    QTest::newRow("e sign first") << false << "െക"
                                  << "vowel sign U+0D46 with no consonant before it";
    QTest::newRow("oo sign after a vowel") << false << "അോ"
                                           << "vowel sign U+0D4B with no consonant before it";
    QTest::newRow("e sign after a visible virama") << false << "ക്െ"
                                                   << "vowel sign U+0D46 with no consonant before it";
    QTest::newRow("code 0x7E") << true << codes({0x49, 0x7E}) << "no Unicode form for code 0x7E";
    QTest::newRow("code 0x00") << true << codes({0x00}) << "no Unicode form for code 0x00";
    QTest::newRow("code 0xFF") << true << codes({0xFF}) << "no Unicode form for code 0xFF";
    QTest::newRow("not a one-byte code") << true << QStringLiteral("I\u0D15") << "U+0D15 is not a one-byte code";
}

void TestMltt::failures()
{
    QFETCH(bool, toUnicode);
    QFETCH(QString, text);
    QFETCH(QString, message);
    try {
        const QString result = toUnicode ? mltt::toUnicode(text) : mltt::fromUnicode(text);
        // Coming this far means that nothing was thrown, so the text that was wrongly accepted
        // goes into the failure message.
        QFAIL(qPrintable(QStringLiteral("converted to \"%1\"").arg(result)));
    } catch (const std::invalid_argument& e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
}

// Every meaning and pronunciation of the sample converts to keypad codes and back.
void TestMltt::sampleLexicon()
{
    const QSet<int> keypadCodes = composable();
    const QStringList texts = testsupport::sampleMalayalam();
    // An empty sample would let the loop below pass without testing anything.
    QVERIFY(!texts.isEmpty());
    for (const QString& text : texts) {
        QString x;
        try {
            // The exception is caught so that the failure names the text that could not be
            // converted.
            x = mltt::fromUnicode(text);
        } catch (const std::invalid_argument& e) {
            QFAIL(qPrintable(text + QStringLiteral(": ") + QString::fromUtf8(e.what())));
        }
        for (QChar c : x)
            QVERIFY2(keypadCodes.contains(*ansi::code(c)), qPrintable(text + QStringLiteral(": ") + hex(x)));
        QCOMPARE(mltt::toUnicode(x), nfc(text));
        // The codes must also be stable: text read back from them has to give the same codes
        // again, which fails if toUnicode() leaves out a joiner that is needed.
        QCOMPARE(hex(mltt::fromUnicode(mltt::toUnicode(x))), hex(x));
    }
}

// The conversions work on strings alone, so the test runs without an application object.
QTEST_APPLESS_MAIN(TestMltt)
#include "test_mltt.moc"
