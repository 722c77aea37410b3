// The Malayalam keypad: its window and keys, composing a word, handing it to the main window, and
// a composed word found in the lexicon.
#include "core/ansi.h"
#include "forms/forms.h"
#include "keypad/frmlanguage.h"
#include "lookup/form1.h"
#include "testsupport.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using keypad::FrmLanguage;
using lookup::Form1;

namespace {

using testsupport::codes;

// Lets the expected places be written in twips, the unit of the tables below. Fifteen twips make a
// pixel: a key 900 twips wide comes out 60 pixels wide. Position and size are converted
// separately.
QRect pixels(int left, int top, int width, int height)
{
    return QRect(forms::px(left), forms::px(top), forms::px(width), forms::px(height));
}

// Uses the client geometry on purpose, and so tolerates more height than width: a title bar added
// later pushes the contents down but hardly sideways.
bool centredOnScreen(const QWidget* w)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The title bar and border are not known before the window manager adds them.
    return qAbs(w->geometry().center().x() - screen.center().x()) <= 20
        && qAbs(w->geometry().center().y() - screen.center().y()) <= 40;
}

// Words of the fixture lexicon with the keys that compose each.
const char* const fixture = "E\t1\tHOUSE\nM\t1\tവീട്\nP\t1\tഹൗസ്\n"
                            "E\t2\tBED\nM\t2\tകട്ടിൽ\n"
                            "E\t3\tSANDAL\nM\t3\tചന്ദനം\n"
                            "E\t4\tTABLE\nM\t4\tമേശ\n"
                            "E\t5\tCAME\nM\t5\tവന്നു\n"
                            "E\t6\tEYE\nM\t6\tകണ്ണ്\n"
                            "E\t7\tMALE\nM\t7\tആൺ\n"
                            "E\t8\tMY\nM\t8\tഎന്\u200D്റെ\n" // older spellings: ന്റ and ൻ with a ZWJ
                            "E\t9\tHE\nM\t9\tഅവന്\u200D\n";

// Dark pixels of an image: the ink of black text.
int ink(const QImage& image)
{
    // A pixel counts as ink when its grey value is below 96 of 255, so the pale edges of
    // anti-aliased strokes are left out. The result is in device pixels: the same text at twice
    // the scale gives roughly four times the count.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 96;
    return n;
}

// The ink of `text` drawn in `font` on a page large enough to hold all of it.
int fullInk(const QString& text, const QFont& font, qreal ratio)
{
    // The image is created in device pixels and then told its ratio, so the painter still works on
    // a 200 x 200 page. At a ratio of 2 it holds 400 x 400 pixels, and the glyphs are drawn at
    // that resolution rather than enlarged.
    QImage page(QSize(200, 200) * ratio, QImage::Format_RGB32);
    page.setDevicePixelRatio(ratio);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 200, 200), Qt::AlignCenter, text);
    // Drawing must be finished before the image is read, hence the explicit end() instead of
    // leaving it to the destructor, which would run after ink().
    p.end();
    return ink(page);
}

} // namespace

// The usual path through a test is openKeypad(), press() with key indexes, a hand-over by click or
// Enter, then verifyHandedOver(). The tests that go on to search press Return in the main window's
// Text2 after that. The lexicon is built once, the windows are opened anew for each row.
class TestKeypad : public QObject {
    Q_OBJECT
    Form1* main = nullptr;

    // Clicks the main window's own button, and so also serves to ask for the keypad a second time:
    // with one already open it returns that same one.
    FrmLanguage* openKeypad()
    {
        QTest::mouseClick(main->Command5, Qt::LeftButton);
        return forms::Find<FrmLanguage>();
    }
    // All keys are called Command1 and differ only in their index, from 0 to keypad::keyCount - 1.
    // The index is also what the tables in the tests use.
    static QPushButton* key(FrmLanguage* k, int index)
    {
        return testsupport::control<QPushButton>(k, "Command1", index);
    }
    static QLineEdit* box(FrmLanguage* k) { return testsupport::control<QLineEdit>(k, "Text1"); }
    // The order of the list matters, since each click adds its code behind the text already there.
    // An empty list presses nothing and leaves the box and the focus alone.
    static void press(FrmLanguage* k, const QList<int>& keys)
    {
        for (int i : keys)
            QTest::mouseClick(key(k, i), Qt::LeftButton);
    }
    // Complements the lookup by type, which yields a single window: a second keypad would be seen
    // only by counting. The cast gives null for other kinds of form, which then add 0.
    int keypadsOpen() const
    {
        int n = 0;
        for (forms::Form* f : forms::loadedForms())
            n += qobject_cast<FrmLanguage*>(f) != nullptr;
        return n;
    }
    // What every hand-over leaves, whatever the word: the keypad gone, the caret behind the word in
    // Text2 of the active main window, and no search run.
    void verifyHandedOver()
    {
        // The event loop has to run before anything is checked, as the closing and the change of
        // active window are completed there. A check that fails returns from this helper only; the
        // calling test carries on.
        testsupport::settle();
        QVERIFY(!forms::Find<FrmLanguage>());
        QCOMPARE(keypadsOpen(), 0);
        QCOMPARE(QApplication::activeWindow(), main);
        QVERIFY(testsupport::focused(main->Text2));
        QCOMPARE(main->Text2->cursorPosition(), main->Text2->text().size());
        QVERIFY(!main->Text2->hasSelectedText());
        QVERIFY(!main->ListView1->isVisible());
        QCOMPARE(main->ListView1->ListItems().Count(), 0);
        QVERIFY(!main->ListView2->isVisible());
        // Pressing Return in Text2 is what starts a search, so after a hand-over the recordset
        // must still be closed, both lists hidden and the first one empty. The last line also
        // takes any messages, which leaves none for the search that may follow.
        QCOMPARE(main->LexiconRecordset.State(), int(ado::adStateClosed));
        QCOMPARE(forms::mousePointer(), 0);
        QCOMPARE(testsupport::takeMessages(), QStringList());
    }

private slots:
    // Runs once, ahead of all tests, and writes the lexicon beside the program under the name
    // ver3.dll. If the builder reports anything but 0, Qt Test skips the remaining tests, which
    // could find no words anyway.
    void initTestCase()
    {
        QString errors;
        const int rc = testsupport::buildLexicon(QString::fromUtf8(fixture), testsupport::programFolder() + "/ver3.dll",
                                                 &errors);
        QVERIFY2(rc == 0, qPrintable(QString("builder exit %1: %2").arg(rc).arg(errors)));
    }
    // Opening the main window has to be silent. Checking that here means a message seen later in a
    // test was raised by that test's own steps.
    void init()
    {
        main = testsupport::openMainWindow();
        QCOMPARE(testsupport::takeMessages(), QStringList());
    }
    void cleanup() { testsupport::closeAllWindows(); }

    // ---- the window -----------------------------------------------------------------------------
    void window()
    {
        FrmLanguage* k = openKeypad();
        QVERIFY(k);
        QCOMPARE(k->objectName(), QString("FrmLanguage"));
        QCOMPARE(k->windowTitle(), QString("Malayalam Key Pad-Veltrana"));
        QCOMPARE(k->size(), QSize(651, 405));
        // Equal limits are how a window that cannot be resized shows itself, whatever its border
        // looks like.
        QCOMPARE(k->minimumSize(), k->maximumSize());
        QVERIFY(!(k->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(k->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(k->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(k->windowFlags() & Qt::WindowSystemMenuHint);
        QVERIFY(!k->parentWidget());
        // Icons have no comparison of their own, so both are rendered at 32 pixels and compared as
        // images. Two empty icons would pass this, which is why the icon is also checked for being
        // there whenever the picture is among the resources.
        QCOMPARE(k->windowIcon().pixmap(32).toImage(), main->windowIcon().pixmap(32).toImage());
        if (QFile::exists(":/app/icon.png"))
            QVERIFY(!k->windowIcon().isNull());
        QVERIFY(centredOnScreen(k));
        QCOMPARE(QApplication::activeWindow(), k);
        // The focus opens on key 0 and not on the text box. Several tests below rely on it, among
        // them the tab order and the keys pressed from the keyboard.
        QVERIFY(testsupport::focused(key(k, 0)));
        QVERIFY(box(k)->text().isEmpty());
        // Modeless: the main window still takes the user's keys.
        forms::setFocus(main->Text2);
        QTest::keyClicks(main->Text2, "AB");
        QCOMPARE(main->Text2->text(), QString("AB"));
        QCOMPARE(forms::Find<FrmLanguage>(), k);
    }

    // Worked through for Text1 at 15 twips to the pixel: 5280, 5040, 4095 and 360 become a box at
    // 352,336 of 273 x 24 pixels.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::newRow("Text1") << "Text1" << pixels(5280, 5040, 4095, 360);
        QTest::newRow("Command2") << "Command2" << pixels(6600, 5560, 1815, 375);
        QTest::newRow("Image1") << "Image1" << pixels(0, 0, 9735, 6135);
        QTest::newRow("Label2") << "Label2" << pixels(5280, 4560, 1215, 255);
        QTest::newRow("Shape4") << "Shape4" << pixels(4920, 4440, 4575, 1095);
        // Shape1 is 10000 twips wide against a window of 651 pixels, or 9765 twips, so it runs
        // past the right edge.
        QTest::newRow("Shape1") << "Shape1" << pixels(0, 0, 10000, 6135);
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QWidget* w = testsupport::control(openKeypad(), name);
        QVERIFY(w);
        QCOMPARE(w->geometry(), place);
    }

    void controls()
    {
        FrmLanguage* k = openKeypad();
        auto* create = testsupport::control<QPushButton>(k, "Command2");
        QCOMPARE(create->text(), QString("Create"));
        QCOMPARE(create->font().pointSizeF(), 9.75);
        QVERIFY(create->font().bold());
        QVERIFY(!create->isDefault() && !create->autoDefault());
        auto* label = testsupport::control<QLabel>(k, "Label2");
        QCOMPARE(label->text(), QString("Form a Word"));
        QCOMPARE(label->font().pointSizeF(), 8.25);
        QVERIFY(label->font().bold());
        const QFont malayalam = forms::font("ML-TTKarthika", 14.25, true);
        QCOMPARE(box(k)->font().family(), malayalam.family());
        QCOMPARE(box(k)->font().pointSizeF(), 14.25);
        QVERIFY(box(k)->font().bold());
        auto* image = testsupport::control<QLabel>(k, "Image1");
        QVERIFY(image->hasScaledContents());
        if (QFile::exists(":/frmlanguage/background.jpg"))
            QCOMPARE(image->pixmap().size(), QSize(746, 498));
        // Image1 lies over both shapes, so their colour cannot be read from a picture of the
        // window. Grabbing a shape draws that widget without the siblings in front of it, and its
        // middle pixel is clear of any outline.
        for (const char* shape : {"Shape4", "Shape1"}) {
            const QImage drawn = testsupport::control(k, shape)->grab().toImage();
            QCOMPARE(QColor(drawn.pixel(drawn.width() / 2, drawn.height() / 2)), QColor(255, 224, 192));
        }
    }

    void stacking()
    {
        FrmLanguage* k = openKeypad();
        // Later siblings are drawn over earlier ones.
        const QObjectList order = k->children();
        // The position in children() stands for the height in the stack. A control that is not a
        // direct child of the window gives -1; the index defaults to -1 for controls that are not
        // part of an array.
        auto depth = [&](const QString& name, int index = -1) {
            return order.indexOf(testsupport::control(k, name, index));
        };
        // This first check carries the others: with Shape1 known to be at 0 or above, every
        // control compared after it has to have a higher position, so none of them can be a
        // missing one at -1.
        QVERIFY(depth("Shape1") >= 0);
        QVERIFY(depth("Shape1") < depth("Shape4"));
        QVERIFY(depth("Shape4") < depth("Label2"));
        QVERIFY(depth("Label2") < depth("Image1"));
        QVERIFY(depth("Image1") < depth("Text1"));
        QVERIFY(depth("Image1") < depth("Command2"));
        for (int i = 0; i < keypad::keyCount; ++i)
            QVERIFY2(depth("Image1") < depth("Command1", i), qPrintable(QString::number(i)));
    }

    void tabOrder()
    {
        // The expected list is the whole ring of 91 stops: the text box, the Create button and the
        // 89 keys. The key order follows the index except where 46, 59, 61 and 0 are out of their
        // place.
        FrmLanguage* k = openKeypad();
        QList<QWidget*> expected{box(k), testsupport::control(k, "Command2")};
        QList<int> keys;
        for (int i = 1; i <= 45; ++i)
            keys << i;
        keys << 47 << 48 << 49 << 50 << 46;
        for (int i = 51; i <= 58; ++i)
            keys << i;
        keys << 60 << 59;
        for (int i = 62; i <= 84; ++i)
            keys << i;
        // Key 0 comes last because it holds the focus at the start, so reaching it again proves
        // that the ring is closed.
        keys << 61 << 85 << 86 << 87 << 88 << 0;
        for (int i : keys)
            expected << key(k, i);

        QVERIFY(testsupport::focused(key(k, 0)));
        for (QWidget* next : expected) {
            // The key is sent to whatever has the focus at that moment, so one wrong stop is
            // reported at once instead of being carried along.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // Shift+Tab goes the same way back.
        expected.prepend(key(k, 0));
        // With key 0 put in front, the list holds it at both ends. The walk starts from the last
        // entry, where the focus now is, so the first stop to expect is the one before it, at size
        // - 2. The counter is signed, since it has to fall below 0 to end the loop.
        for (qsizetype i = expected.size() - 2; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), expected[i]);
        }
        // Going through the box twice must not have typed anything into it.
        QVERIFY(box(k)->text().isEmpty());
    }

    // ---- the keys -------------------------------------------------------------------------------
    void grid_data()
    {
        // A few keys of every row, in twips: column c stands at 240 + 840 * (c - 1).
        QTest::addColumn<int>("index");
        QTest::addColumn<QRect>("place");
        const struct {
            int index, column, top, height;
        } cells[] = {
            {0, 1, 120, 315},    {12, 10, 120, 315},  {11, 11, 120, 315},  {10, 1, 480, 315},  {9, 2, 480, 315},
            {21, 11, 480, 315},  {22, 1, 840, 315},   {58, 5, 840, 315},   {26, 11, 840, 315}, {27, 1, 1200, 315},
            {31, 9, 1200, 315},  {29, 11, 1200, 315}, {65, 1, 1560, 315},  {87, 5, 1560, 315}, {38, 1, 2280, 350},
            {55, 9, 2280, 350},  {48, 11, 2280, 350}, {49, 1, 2640, 350},  {60, 3, 2640, 350}, {56, 1, 3240, 400},
            {77, 5, 3240, 400},  {73, 9, 3240, 400},  {71, 11, 3240, 400}, {70, 1, 3720, 400}, {88, 8, 3720, 400},
            {79, 11, 3720, 400}, {84, 1, 4200, 400},  {61, 2, 4200, 400},  {85, 3, 4200, 400}, {86, 4, 4200, 400},
        };
        // The column step is 840 twips but a key is 900 wide, so neighbours in a row overlap by 60
        // twips, or 4 pixels. Key 12 in column 10 stands at 240 + 840 * 9 = 7800 twips, which is
        // 520 pixels.
        for (const auto& c : cells)
            QTest::addRow("key %d", c.index) << c.index << pixels(240 + 840 * (c.column - 1), c.top, 900, c.height);
    }
    void grid()
    {
        QFETCH(int, index);
        QFETCH(QRect, place);
        QPushButton* k = key(openKeypad(), index);
        QVERIFY(k);
        QCOMPARE(k->geometry(), place);
    }

    void everyKeyHasACellOfItsOwn()
    {
        // The set collects top left corners, so it reaches keyCount entries only if no two keys
        // stand in the same place. Corners are compared rather than whole rectangles because
        // neighbouring keys overlap slightly.
        FrmLanguage* k = openKeypad();
        QSet<QPair<int, int>> corners;
        for (int i = 0; i < keypad::keyCount; ++i) {
            QPushButton* b = key(k, i);
            QVERIFY2(b, qPrintable(QString::number(i)));
            QCOMPARE(b->width(), 60);
            // The window's own rectangle in its own coordinates starts at 0,0, so this demands
            // that the whole key lies inside the client area.
            QVERIFY(QRect(QPoint(), k->size()).contains(b->geometry()));
            corners.insert({b->x(), b->y()});
            QVERIFY(b->isVisible() && b->isEnabled());
        }
        QCOMPARE(corners.size(), keypad::keyCount);
        // The loop proves that indexes 0 to keyCount - 1 exist; this count proves that there are
        // no further keys beyond them.
        QCOMPARE(k->findChildren<QPushButton*>("Command1").size(), keypad::keyCount);
    }

    void keyCodes_data()
    {
        // The position in the table is the key's index, so an entry may not be moved. Codes need
        // not be unique: keys 73 and 77 both carry 0xAE.
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("code");
        const int table[keypad::keyCount]
            = {
                0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
                0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x61, 0x62, 0x63, 0x64,
                0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70, 0x71, 0x73, 0x74,
                0x75, 0x5D, 0x77, 0x78, 0x79, 0x7A, 0x5E, 0x5F, 0x60, 0x5C, 0x76, 0xDA, 0xA3, 0x5B, 0xA1,
                0x7B, 0xAA, 0xC2, 0xC0, 0xB3, 0xC4, 0xBC, 0xB4, 0xAD, 0xA9, 0xA6, 0xD8, 0xBD, 0xAE, 0xA7,
                0xB8, 0xAF, 0xAE, 0xA8, 0xE4, 0xC5, 0xC6, 0xC3, 0xBF, 0xE2, 0xB5, 0xAB, 0xAC, 0xB6, // 85, 87 and 88 add
                                                                                                    // a code of their
                                                                                                    // own; 86 adds its
                                                                                                    // caption
            };
        for (int i = 0; i < keypad::keyCount; ++i)
            QTest::addRow("key %d", i) << i << table[i];
    }
    void keyCodes()
    {
        QFETCH(int, index);
        QFETCH(int, code);
        FrmLanguage* k = openKeypad();
        QPushButton* b = key(k, index);
        // These three keys show a picture in place of a caption, yet they add a character like the
        // others. The caption is therefore expected to be empty while the text in the box is
        // checked against the table in all cases.
        const bool picture = index == 85 || index == 87 || index == 88;
        QCOMPARE(b->text(), picture ? QString() : QString(ansi::chr(code)));
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(box(k)->text(), QString(ansi::chr(code)));
        // A click moves the focus from the key to the box with the caret behind the new character,
        // so the user can go on typing or press Enter to hand the word over.
        QVERIFY(testsupport::focused(box(k)));
        QCOMPARE(box(k)->cursorPosition(), 1);
        if (!picture) {
            // The caption is drawn as a glyph of the Malayalam font, not by a fallback font.
            QCOMPARE(b->font().family(), forms::font("ML-TTKarthika", 15.75, true).family());
            QCOMPARE(b->font().pointSizeF(), 15.75);
            QVERIFY(b->font().bold());
            // A family name that matches does not prove that the character can be drawn. Asking
            // the font for the glyph does, as a missing one would silently be taken from some
            // other font.
            QVERIFY2(QFontMetrics(b->font()).inFontUcs4(ansi::chr(code).unicode()),
                     qPrintable(QString("code 0x%1").arg(code, 0, 16)));
        }
    }

    void specialKeys()
    {
        FrmLanguage* k = openKeypad();
        const struct {
            int index;
            QSize picture;
        } pictureKeys[] = {{85, {31, 19}}, {87, {32, 25}}, {88, {33, 23}}};
        for (const auto& p : pictureKeys) {
            QPushButton* b = key(k, p.index);
            QVERIFY(b->text().isEmpty());
            // Each a 24-bit colour picture of its own size.
            QImageReader picture(QString(":/frmlanguage/key%1.png").arg(p.index));
            QCOMPARE(picture.size(), p.picture);
            QCOMPARE(picture.imageFormat(), QImage::Format_RGB32);
            QVERIFY(!b->icon().isNull());
        }
        QCOMPARE(key(k, 85)->font().pointSizeF(), 12.0);
        QVERIFY(key(k, 85)->font().bold());
        // Key 86 shows its caption, never a picture; key 55 shows its caption too.
        QVERIFY(key(k, 86)->icon().isNull());
        QCOMPARE(key(k, 86)->text(), codes({0xAB}));
        QVERIFY(key(k, 55)->icon().isNull());
        QCOMPARE(key(k, 55)->text(), codes({0x76}));

        // A single run shows that the codes follow the order of the clicks: 181, 172 and 182 from
        // the picture keys, then 0xAB from the caption of key 86 and 0xAE twice, from keys 73 and
        // 77.
        press(k, {85, 87, 88, 86, 73, 77});
        QCOMPARE(box(k)->text(), codes({181, 172, 182, 0xAB, 0xAE, 0xAE}));
    }

    // Each picture key shows its picture inside its face, the border all round in view, and from
    // pixels of the screen's own scale (this test runs at 1x and again at 2x).
    void pictureKeysFitTheirKeys_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QSize>("shown");           // the picture's size on the key, in pixels at 1x
        QTest::newRow("85") << 85 << QSize(31, 19); // fits as it is
        // Worked out, a border of one pixel above and below leaves 21 - 2 = 19 rows. The picture
        // is scaled to that height in its own proportion: 32 * 19 / 25 = 24.3, so 24 pixels wide.
        QTest::newRow("87") << 87 << QSize(24, 19); // 32 x 25 on a key 21 pixels high
        QTest::newRow("88") << 88 << QSize(33, 23);
    }
    void pictureKeysFitTheirKeys()
    {
        QFETCH(int, index);
        QFETCH(QSize, shown);
        QPushButton* b = key(openKeypad(), index);
        QCOMPARE(b->iconSize(), shown);
        const QImage withPicture = b->grab().toImage();
        const qreal ratio = withPicture.devicePixelRatio();
        // The icon has to deliver real device pixels and not a small picture to be enlarged. For
        // key 87 at a ratio of 2 that means 48 x 38 pixels.
        QCOMPARE(b->icon().pixmap(shown, ratio).size(), shown * ratio);
        const QIcon icon = b->icon();
        // The same button is drawn once more without its icon to get a reference that shares its
        // size, state and style. The icon is put back straight after.
        b->setIcon(QIcon());
        const QImage bare = b->grab().toImage();
        b->setIcon(icon);
        QCOMPARE(withPicture.size(), bare.size());
        // The border (its outer ring of device pixels, one pixel wide at 1x) is as on a bare key, and
        // the picture's ink is on the face.
        const int ring = qRound(ratio);
        int inked = 0;
        for (int y = 0; y < bare.height(); ++y) {
            for (int x = 0; x < bare.width(); ++x) {
                // Within the outer ring the two images must agree pixel for pixel, since a picture
                // too large for the key would paint over the border. Inside it dark pixels are
                // counted, to show that the picture is there at all.
                const bool border = x < ring || y < ring || x >= bare.width() - ring || y >= bare.height() - ring;
                if (border)
                    QVERIFY2(withPicture.pixel(x, y) == bare.pixel(x, y),
                             qPrintable(QString("at %1,%2").arg(x).arg(y)));
                else
                    inked += qGray(withPicture.pixel(x, y)) < 96;
            }
        }
        // The number of pixels grows with the square of the ratio, so the threshold does too: more
        // than 20 at 1x, more than 80 at 2x.
        QVERIFY(inked > 20 * ratio * ratio);
    }

    void keyFromKeyboard_data()
    {
        QTest::addColumn<int>("qtKey");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    // Enter means different things in different places: on a key it presses that key and the
    // keypad stays open, while in the box it hands the word over. Key 0 has the focus from the
    // opening, so no click comes first.
    void keyFromKeyboard()
    {
        QFETCH(int, qtKey);
        FrmLanguage* k = openKeypad();
        QVERIFY(testsupport::focused(key(k, 0)));
        QTest::keyClick(key(k, 0), Qt::Key(qtKey));
        QCOMPARE(box(k)->text(), codes({0x41}));
        QVERIFY(testsupport::focused(box(k)));
        QVERIFY(forms::Find<FrmLanguage>() == k);
    }

    void clickAppendsAtTheEnd_data()
    {
        // The rows cover the places where an insertion would go wrong if the key used the caret or
        // replaced the selection. All of them expect the same result.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length"); // of the selection; 0 puts the caret at `start`
        QTest::newRow("caret at the start") << 0 << 0;
        QTest::newRow("caret in the middle") << 1 << 0;
        QTest::newRow("first two selected") << 0 << 2;
        QTest::newRow("all selected") << 0 << 3;
        QTest::newRow("middle selected") << 1 << 1;
    }
    void clickAppendsAtTheEnd()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        FrmLanguage* k = openKeypad();
        press(k, {0, 1, 2});
        QCOMPARE(box(k)->text(), codes({0x41, 0x42, 0x43}));
        if (length)
            box(k)->setSelection(start, length);
        else
            box(k)->setCursorPosition(start);
        // The box holds three characters by now, so the fourth code has to come behind them
        // whatever was selected. Afterwards the selection must be gone and the caret stand at 4.
        QTest::mouseClick(key(k, 3), Qt::LeftButton);
        QCOMPARE(box(k)->text(), codes({0x41, 0x42, 0x43, 0x44}));
        QCOMPARE(box(k)->cursorPosition(), 4);
        QVERIFY(!box(k)->hasSelectedText());
        QVERIFY(testsupport::focused(box(k)));
        // The focus went from the key back to the box; the next key goes on at the end too.
        QTest::mouseClick(key(k, 88), Qt::LeftButton);
        QCOMPARE(box(k)->text(), codes({0x41, 0x42, 0x43, 0x44, 182}));
        QCOMPARE(box(k)->cursorPosition(), 5);
    }

    void typedTextGoesWithTheRest()
    {
        FrmLanguage* k = openKeypad();
        press(k, {33, 40});
        QTest::keyClicks(box(k), "SZ");
        QTest::keyClick(box(k), Qt::Key_Backspace);
        QTest::keyClick(box(k), Qt::Key_Home);
        QTest::keyClicks(box(k), "I");
        QCOMPARE(box(k)->text(), codes({0x49, 0x68, 0x6F, 0x53}));
        QVERIFY(forms::Find<FrmLanguage>() == k); // keys other than Enter are the box's own
        // The caret still stands behind the first character here, yet the key adds its code at the
        // end. Typed keys respect the caret, keypad keys do not.
        press(k, {55});
        QTest::mouseClick(testsupport::control<QPushButton>(k, "Command2"), Qt::LeftButton);
        QCOMPARE(main->Text2->text(), codes({0x49, 0x68, 0x6F, 0x53, 0x76}));
        verifyHandedOver();
    }

    void captionsShowWhole()
    {
        // A caption taller than its key is cut off at the key's edge: all of its ink must show.
        FrmLanguage* k = openKeypad();
        // Failures are gathered and reported together at the end, so one run names every key that
        // is cut off instead of just the first.
        QStringList cut;
        for (int i = 0; i < keypad::keyCount; ++i) {
            QPushButton* b = key(k, i);
            if (b->text().isEmpty())
                continue;
            const QPixmap shot = b->grab();
            const int shown = ink(shot.toImage());
            // The comparison is fair only with the button's own font and at the ratio of the
            // grabbed picture, since both change the number of dark pixels.
            const int whole = fullInk(b->text(), b->font(), shot.devicePixelRatio());
            // Without this a caption that draws nothing would pass, because no count is less than
            // 95 percent of zero.
            QVERIFY(whole > 0);
            // The 5 percent leaves room for strokes that fall differently on the pixel grid in the
            // two drawings. With 200 dark pixels in the reference, a key is reported when it shows
            // fewer than 190.
            if (shown < 0.95 * whole)
                cut << QString("key %1 (0x%2): %3 of %4")
                           .arg(i)
                           .arg(b->text().at(0).unicode(), 0, 16)
                           .arg(shown)
                           .arg(whole);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    }

    void unicodeMalayalamInTheBox_data()
    {
        // Runs the test once for each way in which text can reach a box, as listed in testsupport.
        // The enumerator travels as an int because that type needs no registration as a column.
        QTest::addColumn<int>("how");
        for (const auto& w : testsupport::arrivals)
            QTest::newRow(w.name) << int(w.how);
    }
    void unicodeMalayalamInTheBox()
    {
        // കട്ടിൽ: ക from its key, ട്ടി and ൽ from the keyboard, ൽ taken back and added from its key.
        QFETCH(int, how);
        FrmLanguage* k = openKeypad();
        press(k, {8});
        // The pieces arrive singly, so what already stands in the box has to be rewritten as they
        // come in: the first three end up as the one code 0xAB, the last two as 0x6E and 0xC2.
        // With 0x49 from the key that makes four characters, and the caret must be at 4.
        for (const char* piece : {"ട", "്", "ട", "ി", "ൽ"})
            testsupport::enterText(box(k), testsupport::Arrival(how), QString::fromUtf8(piece));
        QCOMPARE(box(k)->text(), codes({0x49, 0xAB, 0x6E, 0xC2}));
        QCOMPARE(box(k)->cursorPosition(), 4);
        for (QChar c : box(k)->text())
            QVERIFY(QFontMetrics(box(k)->font()).inFontUcs4(c.unicode()));
        // Backspace takes away the whole last letter, as it is a single code by now, and key 62
        // adds that code again. The box must then equal the converted word, however the parts got
        // there.
        QTest::keyClick(box(k), Qt::Key_Backspace);
        press(k, {62});
        QCOMPARE(box(k)->text(), testsupport::ml(QString::fromUtf8("കട്ടിൽ")));
        QTest::mouseClick(testsupport::control<QPushButton>(k, "Command2"), Qt::LeftButton);
        verifyHandedOver();
        QCOMPARE(main->Text2->text(), testsupport::ml(QString::fromUtf8("കട്ടിൽ")));
        // The hand-over itself starts no search, so Return is needed. The single code "2" expected
        // here is the fixture's entry for BED.
        QTest::keyClick(main->Text2, Qt::Key_Return);
        QCOMPARE(testsupport::column(main->ListView1, 1), QStringList({"2"}));
    }

    void malayalamWithoutACodeInTheBox()
    {
        // ക from its key, then a Malayalam digit and ൿ from the keyboard: all shown, handed over as
        // they are, and a word no lexicon can hold.
        FrmLanguage* k = openKeypad();
        press(k, {8});
        // These two characters have no code to be turned into, so they stay in the box as Unicode
        // next to the code 0x49. The box then holds a mixture, and the glyph check makes sure that
        // all of it can be drawn.
        for (const char* piece : {"൧", "ൿ"})
            testsupport::enterText(box(k), testsupport::Arrival::Key, QString::fromUtf8(piece));
        const QString word = codes({0x49}) + QString::fromUtf8("൧ൿ");
        QCOMPARE(box(k)->text(), word);
        QStringList missing = testsupport::missingGlyphs(box(k));
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
        QTest::keyClick(box(k), Qt::Key_Return);
        verifyHandedOver();
        QCOMPARE(main->Text2->text(), word);
        // Checked again in the other box because it draws the text with a font setting of its own.
        missing = testsupport::missingGlyphs(main->Text2);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
        QTest::keyClick(main->Text2, Qt::Key_Return);
        // The search is refused with a message instead of coming back empty. Taking the message
        // here also keeps it from being left over.
        QCOMPARE(testsupport::takeMessages(), QStringList({"Invalid pattern"}));
    }

    // ---- the hand-over --------------------------------------------------------------------------
    void create_data()
    {
        // The last column follows one rule: Text1 is emptied exactly when the hand-over changes
        // Text2. An empty box over an empty Text2, or the same word over itself, changes nothing
        // and leaves the English word; an empty box over a word does clear both.
        QTest::addColumn<bool>("enter"); // Enter in the box rather than a click on "Create"
        QTest::addColumn<QString>("text2");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("englishEmptied");
        const QString house = codes({0x68, 0x6F, 0x53, 0x76}); // വീട്
        const QList<int> houseKeys{33, 40, 18, 55};
        for (bool enter : {false, true}) {
            const char* how = enter ? "Enter" : "Create";
            QTest::addRow("%s: empty box, Text2 empty", how) << enter << QString() << QList<int>() << false;
            QTest::addRow("%s: empty box, Text2 holding a word", how) << enter << house << QList<int>() << true;
            QTest::addRow("%s: the word Text2 holds", how) << enter << house << houseKeys << false;
            QTest::addRow("%s: a new word", how) << enter << QString() << houseKeys << true;
            QTest::addRow("%s: a new word over another", how) << enter << codes({0x41}) << houseKeys << true;
        }
    }
    void create()
    {
        QFETCH(bool, enter);
        QFETCH(QString, text2);
        QFETCH(QList<int>, keys);
        QFETCH(bool, englishEmptied);
        main->Text2->setText(text2);
        main->Text1->setText("HOUSE"); // after Text2, whose change empties it
        FrmLanguage* k = openKeypad();
        press(k, keys);
        // The word is read before the hand-over, as the box goes away with the keypad.
        const QString word = box(k)->text();
        if (enter)
            QTest::keyClick(box(k), Qt::Key_Return);
        else
            QTest::mouseClick(testsupport::control<QPushButton>(k, "Command2"), Qt::LeftButton);
        QCOMPARE(main->Text2->text(), word);
        // QLineEdit reports a change only when the new text differs from the old. So setting the
        // word that Text2 already holds leaves "HOUSE" standing in Text1.
        QCOMPARE(main->Text1->text(), englishEmptied ? QString() : QString("HOUSE"));
        verifyHandedOver();
    }

    void reopensEmpty_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("after Create") << "Create";
        QTest::newRow("after Enter") << "Enter";
        QTest::newRow("after the close box") << "close";
    }
    void reopensEmpty()
    {
        QFETCH(QString, how);
        // Text2 gets a character of its own so that the three ways of closing can be told apart:
        // Create and Enter replace it with 0x68 0x6F, the close box leaves it.
        main->Text2->setText(codes({0x41}));
        FrmLanguage* k = openKeypad();
        press(k, {33, 40});
        // A shift of 100 and 60 pixels is more than centredOnScreen() tolerates, which is 20 and
        // 40. A keypad that came back at its old place would therefore fail the check further
        // down.
        k->move(k->pos() + QPoint(100, 60));
        if (how == "Create")
            QTest::mouseClick(testsupport::control<QPushButton>(k, "Command2"), Qt::LeftButton);
        else if (how == "Enter")
            QTest::keyClick(box(k), Qt::Key_Return);
        else
            QVERIFY(k->close());
        testsupport::settle();
        QVERIFY(!forms::Find<FrmLanguage>());
        // The close box hands nothing over.
        QCOMPARE(main->Text2->text(), how == "close" ? codes({0x41}) : codes({0x68, 0x6F}));

        // The old pointer is dead after the closing and is replaced here. The new keypad must show
        // nothing of the old one: the box is empty, the focus is on key 0 and the window is
        // centred again.
        k = openKeypad();
        QVERIFY(k);
        QVERIFY(box(k)->text().isEmpty());
        QVERIFY(testsupport::focused(key(k, 0)));
        QCOMPARE(QApplication::activeWindow(), k);
        QVERIFY(centredOnScreen(k));
        QCOMPARE(keypadsOpen(), 1);
    }

    void secondOpeningKeepsTheWord()
    {
        FrmLanguage* k = openKeypad();
        press(k, {33, 40});
        forms::setFocus(main->Text2);
        QCOMPARE(QApplication::activeWindow(), main);
        // Asking again while the keypad is open behind the main window must bring that one
        // forward. The same pointer, a count of 1 and the unchanged text together rule out both a
        // second keypad and one that was emptied.
        QCOMPARE(openKeypad(), k);
        testsupport::settle();
        QCOMPARE(keypadsOpen(), 1);
        QCOMPARE(QApplication::activeWindow(), k);
        QCOMPARE(box(k)->text(), codes({0x68, 0x6F}));
    }

    void closesWithTheMainWindow()
    {
        FrmLanguage* k = openKeypad();
        // The guarded pointer turns null by itself if the keypad is deleted, so it can be examined
        // after the closing, which the plain pointer could not. Both outcomes are accepted,
        // deleted or merely hidden.
        QPointer<FrmLanguage> guard(k);
        QVERIFY(main->close());
        testsupport::settle();
        QVERIFY(!forms::Find<FrmLanguage>());
        QVERIFY(guard.isNull() || !guard->isVisible());
    }

    // ---- a composed word in the lexicon ---------------------------------------------------------
    void composedWordIsFound_data()
    {
        // The keys are indexes, not codes: 33, 40, 18 and 55 add 0x68, 0x6F, 0x53 and 0x76. The
        // code is the number that the word's entry has in the fixture lexicon, so the two have to
        // be changed together.
        QTest::addColumn<QString>("word");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("code");
        QTest::newRow("വീട്") << QString("വീട്") << QList<int>{33, 40, 18, 55} << "1";
        QTest::newRow("കട്ടിൽ: ട്ട on key 86") << QString("കട്ടിൽ") << QList<int>{8, 86, 39, 62} << "2";
        QTest::newRow("ചന്ദനം: ന്ദ on key 85") << QString("ചന്ദനം") << QList<int>{13, 85, 54, 47} << "3";
        // The box holds the characters in the order in which they are drawn. A sign that stands to
        // the left of its letter is therefore pressed first, although Unicode stores it after the
        // letter.
        QTest::newRow("മേശ: the sign before its letter") << QString("മേശ") << QList<int>{44, 26, 34} << "4";
        QTest::newRow("വന്നു: ന്ന on key 88") << QString("വന്നു") << QList<int>{33, 88, 41} << "5";
        QTest::newRow("കണ്ണ്: ണ്ണ on key 73") << QString("കണ്ണ്") << QList<int>{8, 73, 55} << "6";
        QTest::newRow("കണ്ണ്: ണ്ണ on key 77") << QString("കണ്ണ്") << QList<int>{8, 77, 55} << "6";
        QTest::newRow("ആൺ: ൺ on key 87") << QString("ആൺ") << QList<int>{1, 87} << "7";
        QTest::newRow("എന്റെ, stored as എന്‍്റെ: ന്റ on key 84")
            << QString("എന്റെ") << QList<int>{5, 43, 84} << "8";
        QTest::newRow("അവൻ, stored as അവന്‍") << QString("അവൻ") << QList<int>{0, 33, 64} << "9";
    }
    void composedWordIsFound()
    {
        QFETCH(QString, word);
        QFETCH(QList<int>, keys);
        QFETCH(QString, code);
        FrmLanguage* k = openKeypad();
        press(k, keys);
        // The composed text must be the same, code for code, as the word converted from Unicode.
        // This separates a wrong key from a search that fails: if it does not hold, the test ends
        // before the lexicon is asked.
        QCOMPARE(box(k)->text(), testsupport::ml(word));
        QTest::keyClick(box(k), Qt::Key_Return);
        verifyHandedOver();

        // The word is in Text2 but no search has run, as verifyHandedOver() has just confirmed.
        // Return starts it.
        QTest::keyClick(main->Text2, Qt::Key_Return);
        QCOMPARE(testsupport::takeMessages(), QStringList());
        QVERIFY(main->ListView1->isVisible());
        auto items = main->ListView1->ListItems();
        QCOMPARE(items.Count(), 1);
        // The list counts from 1, so items(1) is its first row. The row shows the Malayalam word
        // itself, with the code in the first column after it.
        QCOMPARE(items(1).Text(), testsupport::ml(word));
        QCOMPARE(items(1).ListSubItems().Text(1), code);
    }

    // A word typed in any of its spellings finds what the keypad's keys for it find, whichever
    // spelling the lexicon was built from.
    void everySpellingFindsTheComposedWord_data()
    {
        // Entries 8 and 9 are stored in the older spelling with a joiner, so the rows with the
        // newer spellings test that both sides are brought to one form before they are compared.
        QTest::addColumn<QString>("spelling");
        QTest::addColumn<QString>("code");
        QTest::newRow("ന്റ") << QString::fromUtf8("എന്റെ") << "8";
        QTest::newRow("ൻ്റ") << QString::fromUtf8("എൻ്റെ") << "8";
        QTest::newRow("ന്‍്റ") << QString::fromUtf8("എന്\u200D്റെ") << "8";
        QTest::newRow("atomic ൻ") << QString::fromUtf8("അവൻ") << "9";
        QTest::newRow("ന്‍") << QString::fromUtf8("അവന്\u200D") << "9";
    }
    void everySpellingFindsTheComposedWord()
    {
        QFETCH(QString, spelling);
        QFETCH(QString, code);
        forms::setFocus(main->Text2);
        // The characters go in one at a time, the invisible joiner among them, so the box has to
        // settle on the right codes from partial spellings. Each character used here fits in a
        // single QChar, so the split breaks none of them.
        for (QChar c : spelling)
            testsupport::enterText(main->Text2, testsupport::Arrival::Key, QString(c));
        QTest::keyClick(main->Text2, Qt::Key_Return);
        QCOMPARE(testsupport::takeMessages(), QStringList());
        // Comparing the whole column demands exactly one hit: a further row would fail the test as
        // surely as a wrong code.
        QCOMPARE(testsupport::column(main->ListView1, 1), QStringList({code}));
    }
};

// Creates the QApplication and runs the slots above in their order of declaration. The moc output
// follows because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestKeypad)
#include "test_keypad.moc"
