#pragma once
// The forms run time: windows, their controls and events, message boxes, the mouse pointer and
// the program's folder, on Qt Widgets. Positions and sizes are in twips, 15 to a pixel at 96 dpi;
// Qt's device-independent pixels carry that to other screens.
#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <typeindex>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPixmap;
class QPushButton;

namespace forms {

constexpr int twipsPerPixel = 15;
inline int px(int twips)
{
    return twips / twipsPerPixel;
}

struct Rect {
    int left, top, width, height; // twips
};
void place(QWidget* w, Rect r);

// Fonts by name, points and weight. "ML-TTKarthika" is served by the program's own font when the
// real one is not installed.
QFont font(const QString& family, qreal points, bool bold = false);

// Colours: RGB values, or the platform's system colours.
inline QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}
QColor windowBackground();
QColor windowText();
QColor buttonFace();
void setColors(QWidget* w, const QColor& fore, const QColor& back);

// ---- events -----------------------------------------------------------------------------------
// Key codes as the handlers test them.
enum Key { KeyReturn = 13, KeyEscape = 27 };
// Shift state bits.
enum Shift { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

// The reactions a control can have. A KeyPress reaction may replace the character code (an ANSI
// code) before the control takes it; text an input method commits passes it a character at a time,
// as typed keys do. Change runs at once, nested inside whatever wrote the text,
// and only when the text really changes. GotFocus/LostFocus come from the user and from program
// steps alike, but not from another window taking and giving back the activation; when the window
// comes back with the focus on another control, the one that had it loses it first.
struct Events {
    std::function<void(int& keyAscii)> KeyPress;
    std::function<void(int keyCode, int shift)> KeyDown;
    std::function<void()> Change;
    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
};
// The reactions of `control`, created on first use.
Events& on(QWidget* control);
// Runs the double-click reaction, as a control of our own (a list) raises it.
void raiseDblClick(QWidget* control);
// Runs a reaction. Every reaction passes through here: a failure that it does not handle itself
// resets the mouse pointer and becomes a notice, and the program goes on.
void react(const std::function<void()>& reaction);

// ---- controls ---------------------------------------------------------------------------------
QWidget* Frame(QWidget* container, const QString& name, Rect r, const QColor& back);
QLabel* Label(QWidget* container, const QString& name, Rect r, const QString& caption, const QFont& f,
              const QColor& fore, const QColor& back);
QLineEdit* TextBox(QWidget* container, const QString& name, Rect r, const QFont& f, const QColor& fore,
                   const QColor& back, const QString& toolTip = {});
// A button with a caption.
QPushButton* CommandButton(QWidget* container, const QString& name, Rect r, const QString& caption, const QFont& f,
                           const QColor& face);
// A picture stored with the program, read as the format its name ends in: asking every image plugin
// whether it reads the file, as reading by name alone does, loads them all.
QPixmap picture(const QString& resource);
// A button that shows only its picture; `maskColor`, when valid, is drawn transparent.
QPushButton* PictureButton(QWidget* container, const QString& name, Rect r, const QString& picture, const QColor& face,
                           const QColor& maskColor = QColor());
// Draws the picture of a PictureButton inside the button's face, clear of its border: scaled down
// smoothly where it does not fit, and drawn from pixels of its own at twice the scale.
void fitPictureInFace(QPushButton* button);
// A picture, stretched over the control when `stretch`; with no picture it draws nothing.
QLabel* Image(QWidget* container, const QString& name, Rect r, const QString& picture, bool stretch);
// A filled rectangle.
QWidget* Shape(QWidget* container, const QString& name, Rect r, const QColor& fill);
// Marks `control` as element `index` of the control array named by its objectName.
void setIndex(QWidget* control, int index);
int indexOf(const QWidget* control);

// Front to back: the first is drawn over the others.
void stack(std::initializer_list<QWidget*> frontToBack);

// One tab order per window, first to last, across its panes. Panes, labels and pictures in it are
// passed over, and so are hidden and disabled controls when the Tab key moves.
void setTabOrder(std::initializer_list<QWidget*> order);

// Shows or hides a control. A control hidden while it holds the focus hands the focus to its
// container, and no other control's GotFocus runs on that account.
void setVisible(QWidget* control, bool visible);

// Gives `control` the focus at once, activating its window first if needed.
void setFocus(QWidget* control);

// Text box helpers.
// Makes `box` a box of Malayalam text, which it holds as ML-TT codes: Unicode Malayalam that
// reaches it (typed on a Malayalam keyboard layout, committed or being composed by an input method,
// pasted, dropped or written) is shown and kept as the codes it stands for, formed again with the
// word of codes before the caret. Other text is left as it comes.
void setMalayalamInput(QLineEdit* box);
void setSelStart(QLineEdit* box, int start);
// Removes leading and trailing blanks (the space character only, as the searches trim).
QString trimBlanks(const QString& text);
// The number a text begins with: blanks, tabs and line feeds are ignored wherever they stand, and
// the longest [+-]digits[.digits][(E|D)[+-]digits] at the start is read; a text that does not
// begin with a number reads as 0.
double Val(const QString& text);

// ---- windows ----------------------------------------------------------------------------------
enum class Border { Sizable, FixedSingle, FixedDialog };

struct WindowStyle {
    QString caption;
    int clientWidth = 0, clientHeight = 0; // twips
    Border border = Border::Sizable;
    bool minButton = true;
    bool maxButton = true;
    bool showInTaskbar = true;
    QString icon;
    QColor back;
};

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const QString& name, const WindowStyle& style);
    ~Form() override;

    // Reactions: before the window is first shown, and when it is unloaded.
    virtual void Form_Load() { }
    virtual void Form_Unload() { }

    // Runs the unload reaction and closes the window for good; nothing of it is kept.
    void Unload();
    bool isUnloading() const { return unloading; }

    // The control that last got the focus in this window, or none.
    QWidget* activeControl() const { return active; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    friend bool trackFocusIn(QWidget*, Qt::FocusReason);
    friend void trackFocusOut(QWidget*, Qt::FocusReason);
    QPointer<QWidget> active;
    bool unloading = false;
};

namespace detail {
Form* find(std::type_index type);
void adopt(std::type_index type, Form* f);
void showNew(Form* f);
void bringToFront(Form* f);
} // namespace detail

// The loaded window of type T, or none.
template <class T>
T* Find()
{
    return static_cast<T*>(detail::find(typeid(T)));
}

// Shows the one window of type T modeless and without an owner: an open one comes to the front,
// otherwise a new one is made from its layout, loaded, and shown in the middle of the screen.
template <class T>
T* Show()
{
    if (T* open = Find<T>()) {
        detail::bringToFront(open);
        return open;
    }
    T* f = new T;
    detail::adopt(typeid(T), f);
    react([f] { f->Form_Load(); });
    if (!f->isUnloading())
        detail::showNew(f);
    return f;
}

// Every loaded window, in the order they were loaded.
QList<Form*> loadedForms();

// Ends the program: unloads every window and leaves the event loop.
void End();
bool programEnded();

// ---- the rest of the run time -----------------------------------------------------------------
// Sets up the run time once: widget style, fonts, the application's title.
void initialise();
QString appTitle();

// The folder that holds the program file, whatever the current directory.
QString appPath();

// The screen's mouse pointer: 0 the default, 11 the hourglass.
void setMousePointer(int pointer);
int mousePointer();

// Message boxes. Every box goes through here, so tests can see and answer them.
enum class MsgIcon { None, Information };
// Shows a modal box with an OK button; an empty title shows the application's title.
void MsgBox(const QString& prompt, MsgIcon icon = MsgIcon::None, const QString& title = {});
// While set (by a test), called with each box as soon as it is open; it must close the box. The
// run time keeps no record of the boxes: the answerer does, if it wants one.
void setMessageBoxAnswerer(std::function<void(QMessageBox*)> answerer);

} // namespace forms
