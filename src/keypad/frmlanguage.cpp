/*
 * Lays out a grid of keys over a picture and composes a word in Text1, one character per click.
 * The keys come from the tables behind keyPlace, keyPicture, captionCode and pictureCode, all read
 * with the same index, which also travels with each click to Command1_Click. Command2, or Return
 * in the box, passes the word to HandOver and unloads the window. HandOver has to be set after
 * construction and before that moment, or the word goes nowhere.
 */
#include "keypad/frmlanguage.h"

#include "core/ansi.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace keypad {

FrmLanguage::FrmLanguage()
    : forms::Form(QStringLiteral("FrmLanguage"), {.caption = QStringLiteral("Malayalam Key Pad-Veltrana"),
                                                  .clientWidth = 9765,
                                                  .clientHeight = 6075,
                                                  .border = forms::Border::FixedSingle,
                                                  .minButton = false,
                                                  .maxButton = false,
                                                  .icon = QStringLiteral(":/app/icon.png")})
{
    const QColor peach = forms::rgb(255, 224, 192);
    const QFont keyFont = forms::font(QStringLiteral("ML-TTKarthika"), 15.75, true);
    const QFont sansBold = forms::font(QStringLiteral("MS Sans Serif"), 8.25, true);

    // The background first, so that everything made later stands in front of it.
    Shape1 = forms::Shape(this, QStringLiteral("Shape1"), {0, 0, 10000, 6135}, peach);
    Shape4 = forms::Shape(this, QStringLiteral("Shape4"), {4920, 4440, 4575, 1095}, peach);
    Label2 = forms::Label(this, QStringLiteral("Label2"), {5280, 4560, 1215, 255}, QStringLiteral("Form a Word"),
                          sansBold, forms::windowText(), forms::buttonFace());
    Image1 = forms::Image(this, QStringLiteral("Image1"), {0, 0, 9735, 6135},
                          QStringLiteral(":/frmlanguage/background.jpg"), true);

    for (int i = 0; i < keyCount; ++i) {
        const QString picture = keyPicture(i);
        QPushButton* key;
        // pictureCode decides this: a key that has such a code gets its picture and no caption,
        // while the font draws the others from their caption code.
        if (picture.isEmpty()) {
            key = forms::CommandButton(this, QStringLiteral("Command1"), keyPlace(i),
                                       QString(ansi::chr(captionCode(i))), keyFont, forms::buttonFace());
        } else {
            key = forms::PictureButton(this, QStringLiteral("Command1"), keyPlace(i), picture, forms::buttonFace());
            forms::fitPictureInFace(key); // some pictures are taller than their key
            // Key 85 carries a smaller font than the rest; with no caption it shows nothing either way.
            key->setFont(i == 85 ? forms::font(QStringLiteral("ML-TTKarthika"), 12, true) : keyFont);
        }
        forms::setIndex(key, i);
        Command1[i] = key;
        // The index is captured by value, because the loop variable is gone by the time a key is
        // clicked.
        forms::on(key).Click = [this, i] { Command1_Click(i); };
    }

    Text1 = forms::TextBox(this, QStringLiteral("Text1"), {5280, 5040, 4095, 360},
                           forms::font(QStringLiteral("ML-TTKarthika"), 14.25, true), forms::windowText(),
                           forms::windowBackground());
    forms::setMalayalamInput(Text1);
    Command2 = forms::CommandButton(this, QStringLiteral("Command2"), {6600, 5560, 1815, 375}, QStringLiteral("Create"),
                                    forms::font(QStringLiteral("MS Sans Serif"), 9.75, true), forms::buttonFace());

    // The picture covers the label and Shape4; the keys, the box and "Create" stand in front of it.
    forms::stack({Image1, Label2, Shape4, Shape1});
    // Raised in index order, so where neighbouring keys overlap the one with the higher index lies
    // in front.
    for (QPushButton* key : Command1)
        key->raise();
    Text1->raise();
    Command2->raise();

    forms::setTabOrder({Command1[0], Text1, Command2});
    QWidget* previous = Command2;
    // Each step links one more key behind the last one placed, so the chain grows from Command2
    // on.
    for (int i : laterTabOrder()) {
        forms::setTabOrder({previous, Command1[i]});
        previous = Command1[i];
    }

    forms::on(Text1).KeyDown = [this](int k, int s) { Text1_KeyDown(k, s); };
    forms::on(Command2).Click = [this] { Command2_Click(); };
}

void FrmLanguage::Command1_Click(int Index)
{
    // The character always goes to the end, wherever the caret or the selection stood.
    QString text = Text1->text();
    // A picture key has no caption to read, so its character comes from the code table. A caption
    // key gives pictureCode 0 and adds the text it shows.
    if (const int code = pictureCode(Index))
        text += ansi::chr(code);
    else
        text += Command1[Index]->text();
    Text1->setText(text);
    forms::setSelStart(Text1, int(text.size()));
    forms::setFocus(Text1);
}

void FrmLanguage::Command2_Click()
{
    // Calling an empty std::function throws, so a keypad without a receiver just closes. The text
    // is read before Unload, while the box is still there.
    if (HandOver)
        HandOver(Text1->text());
    Unload();
}

void FrmLanguage::Text1_KeyDown(int KeyCode, int)
{
    if (KeyCode == forms::KeyReturn)
        Command2_Click();
}

} // namespace keypad
