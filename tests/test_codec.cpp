// The stored-word codec: both operations, both modes, every code of the byte range.
#include "core/codec.h"

#include "core/ansi.h"
#include "testsupport.h"

#include <QTest>

#include <stdexcept>

using codec::DecodeWord;
using codec::EncodeWord;

namespace {

using testsupport::codes;

QString codeRange(int from, int to, std::initializer_list<int> except = {})
{
    QString text;
    for (int c = from; c <= to; ++c)
        if (std::find(except.begin(), except.end(), c) == except.end())
            text += ansi::chr(c);
    return text;
}

const QString Encode = QStringLiteral("encode");
const QString Decode = QStringLiteral("decode");
const QString EncodeDecode = QStringLiteral("encode, then decode");
const QString DecodeEncode = QStringLiteral("decode, then encode");

QString run(const QString& operation, const QString& text, const QString& mode)
{
    if (operation == Encode)
        return EncodeWord(text, mode);
    if (operation == Decode)
        return DecodeWord(text, mode);
    if (operation == EncodeDecode)
        return DecodeWord(EncodeWord(text, mode), mode);
    return EncodeWord(DecodeWord(text, mode), mode);
}

} // namespace

class TestCodec : public QObject {
    Q_OBJECT

private slots:
    void conversions_data();
    void conversions();
    void englishRules();
};

void TestCodec::conversions_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("fails");

    const QString E = QStringLiteral("E"), M = QStringLiteral("M");
    // Codes that fail in both real modes and both operations: another mode converts nothing at all.
    const QString anyText = QStringLiteral("QZ A") + codes({0xC0, 0x05, 0xF0});

    for (const QString& op : {Encode, Decode}) {
        for (const QString& mode : {E, M})
            QTest::addRow("%s empty text, mode %s", qPrintable(op), qPrintable(mode))
                << op << mode << QString() << QString() << false;
        for (const char* mode : {"e", "m", "EM", " ", "", "E ", " M"})
            QTest::addRow("%s, mode \"%s\"", qPrintable(op), mode)
                << op << QString::fromLatin1(mode) << anyText << QString() << false;
    }

    // English mode: the letter pairs, both ways; everything else shifted by its offset.
    QTest::newRow("E: Q is written as its mark") << Encode << E << "Q" << codes({0xB6}) << false;
    QTest::newRow("E: Z is written as its mark") << Encode << E << "Z" << codes({0xBF}) << false;
    QTest::newRow("E: the first mark reads as Q") << Decode << E << codes({0xB6}) << "Q" << false;
    QTest::newRow("E: the second mark reads as Z") << Decode << E << codes({0xBF}) << "Z" << false;
    QTest::newRow("E: lower-case q and z are shifted") << Encode << E << "qz" << codes({0xD6, 0xDF}) << false;
    QTest::newRow("E: shifted q and z read as themselves") << Decode << E << codes({0xD6, 0xDF}) << "qz" << false;
    QTest::newRow("E: a word with both letters") << Encode << E << "QUIZ" << codes({0xB6, 0xBA, 0xAE, 0xBF}) << false;
    QTest::newRow("E: inner blanks are shifted")
        << Encode << E << "A B  C" << codes({0xA6, 0x85, 0xA7, 0x85, 0x85, 0xA8}) << false;
    QTest::newRow("E: blank and tilde, the ends of printable ASCII")
        << Encode << E << " ~" << codes({0x85, 0xE3}) << false;
    QTest::newRow("E: the same character converts alike anywhere")
        << Encode << E << "AQAZA" << codes({0xA6, 0xB6, 0xA6, 0xBF, 0xA6}) << false;

    // Malayalam mode: no letter pairs, every code shifted down.
    QTest::newRow("M: Q and Z are shifted like the rest") << Encode << M << "QZ" << codes({0x40, 0x49}) << false;
    QTest::newRow("M: keypad codes and a blank")
        << Encode << M << codes({0x41, 0x20, 0xB6, 0xE4}) << codes({0x30, 0x0F, 0xA5, 0xD3}) << false;
    QTest::newRow("M: the lowest and highest codes that encode")
        << Encode << M << codes({0x11, 0xFF}) << codes({0x00, 0xEE}) << false;
    QTest::newRow("M: decoding shifts up")
        << Decode << M << codes({0x00, 0x0F, 0xEE}) << codes({0x11, 0x20, 0xFF}) << false;

    // One character out of range fails the whole call, whatever the others are.
    QTest::newRow("E: encoding a code that shifts past 255")
        << Encode << E << "AB" + codes({0x9B}) + "C" << QString() << true;
    QTest::newRow("E: encoding a character without a one-byte code")
        << Encode << E << QStringLiteral("A\u0D15") << QString() << true;
    QTest::newRow("E: decoding a code that shifts below 0")
        << Decode << E << codes({0xA6, 0x64, 0xA7}) << QString() << true;
    QTest::newRow("M: encoding a code that shifts below 0")
        << Encode << M << codes({0x41, 0x10, 0x42}) << QString() << true;
    QTest::newRow("M: decoding a code that shifts past 255") << Decode << M << codes({0x30, 0xEF}) << QString() << true;
    QTest::newRow("M: decoding a character without a one-byte code")
        << Decode << M << QStringLiteral("\u0D15A") << QString() << true;

    // Round trips over every code that converts.
    QTest::newRow("E: every code to 154 comes back")
        << EncodeDecode << E << codeRange(0x00, 0x9A) << codeRange(0x00, 0x9A) << false;
    QTest::newRow("E: every stored code from 101 comes back")
        << DecodeEncode << E << codeRange(0x65, 0xFF) << codeRange(0x65, 0xFF) << false;
    QTest::newRow("M: every code from 17 comes back")
        << EncodeDecode << M << codeRange(0x11, 0xFF) << codeRange(0x11, 0xFF) << false;
    QTest::newRow("M: every stored code to 238 comes back")
        << DecodeEncode << M << codeRange(0x00, 0xEE) << codeRange(0x00, 0xEE) << false;
}

void TestCodec::conversions()
{
    QFETCH(QString, operation);
    QFETCH(QString, mode);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(bool, fails);

    if (fails) {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, run(operation, text, mode));
        return;
    }
    const QString result = run(operation, text, mode);
    QCOMPARE(result, expected);
    if (mode != QLatin1String("E") && mode != QLatin1String("M"))
        return;
    QCOMPARE(result.size(), text.size());
    // The stored form of a beginning is the beginning of the stored form.
    for (qsizetype n = 0; n < text.size(); ++n)
        QCOMPARE(run(operation, text.left(n), mode), result.left(n));
}

// The rules the English mode's constants are chosen for.
void TestCodec::englishRules()
{
    // The store orders headwords by their codes: blank, apostrophe, hyphen and the letters, in the
    // order of their display text, keep that order stored.
    const QString alphabet = QStringLiteral(" '-ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const auto stored = [](QChar c) { return *ansi::code(EncodeWord(QString(c), "E")[0]); };
    for (qsizetype i = 1; i < alphabet.size(); ++i)
        QVERIFY2(stored(alphabet[i - 1]) < stored(alphabet[i]), qPrintable(alphabet.mid(i - 1, 2)));
    // Each letter of a pair is written as a punctuation mark, the two marks different.
    const QChar q = EncodeWord("Q", "E")[0], z = EncodeWord("Z", "E")[0];
    QVERIFY(q.isPunct() && z.isPunct() && q != z);
    // No code, printable or not, ever stores as a LIKE wildcard.
    for (int code = 0; code <= 255; ++code) {
        QString stored;
        try {
            stored = EncodeWord(codes({code}), "E");
        } catch (const std::invalid_argument&) {
            continue;
        }
        QVERIFY2(stored != "%" && stored != "_", qPrintable(QString::number(code)));
    }
}

QTEST_APPLESS_MAIN(TestCodec)
#include "test_codec.moc"
