#include "forms/forms.h"

#include "core/ansi.h"
#include "core/mlttinput.h"
#include "fonts/fonts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmapCache>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <limits>
#include <string>
#include <vector>

namespace forms {

bool trackFocusIn(QWidget* control, Qt::FocusReason reason);
void activate(QWidget* window);
void trackFocusOut(QWidget* control, Qt::FocusReason reason);

void place(QWidget* w, Rect r)
{
    w->setGeometry(px(r.left), px(r.top), px(r.width), px(r.height));
}

QFont font(const QString& family, qreal points, bool bold)
{
    return fonts::font(family, points, bold);
}

QColor windowBackground()
{
    return QApplication::palette().color(QPalette::Base);
}
QColor windowText()
{
    return QApplication::palette().color(QPalette::Text);
}
QColor buttonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

void setColors(QWidget* w, const QColor& fore, const QColor& back)
{
    QPalette p = w->palette();
    if (fore.isValid()) {
        p.setColor(QPalette::WindowText, fore);
        p.setColor(QPalette::Text, fore);
        p.setColor(QPalette::ButtonText, fore);
    }
    if (back.isValid()) {
        p.setColor(QPalette::Window, back);
        p.setColor(QPalette::Base, back);
        p.setColor(QPalette::Button, back);
        w->setAutoFillBackground(true);
    }
    w->setPalette(p);
}

// ---- events -----------------------------------------------------------------------------------
namespace {

int keyCode(const QKeyEvent* e)
{
    const int k = e->key();
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9) || k == Qt::Key_Space)
        return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyReturn;
    case Qt::Key_Escape: return KeyEscape;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return k & 0xFFFF;
    }
}

int shiftState(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? ShiftMask : 0) | (m & Qt::ControlModifier ? CtrlMask : 0)
         | (m & Qt::AltModifier ? AltMask : 0);
}

// The character code a key press carries, or 0 for a key that types nothing.
int keyAscii(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0;
    default: break;
    }
    const QString t = e->text();
    if (t.size() != 1)
        return 0;
    return ansi::code(t.at(0)).value_or(0);
}

Form* formOf(QWidget* w)
{
    return qobject_cast<Form*>(w->window());
}

bool hasMalayalam(const QString& text)
{
    return std::any_of(text.begin(), text.end(), mltt::isUnicodeMalayalam);
}

// The Unicode Malayalam of a Malayalam box, turned into codes. As the box's validator it sees all
// text the box takes (a paste, a drop, a program's text); typed keys and input-method commits come
// to it before the box takes them (EventHub), so that they keep the box's undo and an input
// method's composition, which a validator's change would reset.
class MalayalamInput : public QValidator {
public:
    using QValidator::QValidator;

    // What `typed`, entered after `before` (the box's text before the caret), writes.
    mltt::Entered enter(const QString& before, const QString& typed) const
    {
        const mltt::Entered e = mltt::enter(before, typed, before == lastBefore ? lastSpelling : QString());
        lastBefore = before.left(before.size() - e.replaced) + e.text;
        lastSpelling = e.spelling;
        return e;
    }

    State validate(QString& text, int& pos) const override
    {
        const qsizetype first = std::find_if(text.cbegin(), text.cend(), mltt::isUnicodeMalayalam) - text.cbegin();
        if (first == text.size())
            return Acceptable;
        // Entered up to the caret, then the rest, so that the caret stays after what came before it.
        QString out = text.left(first);
        const auto add = [&](const QString& piece) {
            const mltt::Entered e = enter(out, piece);
            out.chop(e.replaced);
            out += e.text;
        };
        const qsizetype caret = std::clamp<qsizetype>(pos, first, text.size());
        if (pos > first) {
            add(text.mid(first, caret - first));
            pos = int(out.size());
        }
        const QString rest = text.mid(caret);
        if (hasMalayalam(rest))
            add(rest);
        else
            out += rest;
        text = out;
        return Acceptable;
    }

private:
    // How the word of codes before the caret was typed, while the text before the caret is `lastBefore`.
    mutable QString lastBefore, lastSpelling;
};

class EventHub : public QObject {
public:
    explicit EventHub(QWidget* w) : QObject(w), control(w)
    {
        setObjectName(name());
        w->installEventFilter(this);
        if (auto* box = qobject_cast<QLineEdit*>(w))
            connect(box, &QLineEdit::textChanged, this, [this] {
                if (events.Change)
                    react(events.Change);
            });
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            connect(button, &QAbstractButton::clicked, this, [this] {
                if (events.Click)
                    react(events.Click);
            });
    }

    Events events;
    MalayalamInput* malayalam = nullptr; // set for a Malayalam box
    static QString name() { return QStringLiteral("forms-events"); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != control)
            return false;
        switch (e->type()) {
        case QEvent::KeyPress: return keyPress(static_cast<QKeyEvent*>(e));
        case QEvent::InputMethod: return inputMethod(static_cast<QInputMethodEvent*>(e));
        case QEvent::MouseButtonDblClick:
            if (!qobject_cast<QAbstractButton*>(control) && events.DblClick) {
                // The control's own double-click handling (word selection in a box) comes first.
                QPointer<QWidget> guard(control);
                static_cast<QObject*>(control)->event(e);
                if (guard)
                    react(events.DblClick);
                return true;
            }
            return false;
        case QEvent::FocusIn:
            if (trackFocusIn(control, static_cast<QFocusEvent*>(e)->reason()) && events.GotFocus) {
                // The control settles its own focus first (a box selects its text on Tab), so the
                // reaction has the last word.
                QPointer<QWidget> guard(control);
                static_cast<QObject*>(control)->event(e);
                if (guard)
                    react(events.GotFocus);
                return true;
            }
            return false;
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return false;
            trackFocusOut(control, reason);
            if (events.LostFocus) {
                // The control handles its own focus-out first, so a reaction that hides it
                // finds it settled.
                QPointer<QWidget> guard(control);
                static_cast<QObject*>(control)->event(e);
                if (guard)
                    react(events.LostFocus);
                return true;
            }
            return false;
        }
        default: return false;
        }
    }

private:
    bool keyPress(QKeyEvent* e)
    {
        if (replaying)
            return false;
        QPointer<QWidget> guard(control);
        if (events.KeyDown) {
            react([&] { events.KeyDown(keyCode(e), shiftState(e->modifiers())); });
            if (!guard)
                return true;
        }
        const int typed = keyAscii(e);
        if (typed != 0 && events.KeyPress) {
            int replaced = typed;
            react([&] { events.KeyPress(replaced); });
            if (!guard)
                return true;
            if (replaced == 0) // the reaction cancelled the key
                return true;
            if (replaced != typed) {
                QKeyEvent copy(e->type(), e->key(), e->modifiers(), QString(ansi::chr(replaced & 0xFF)),
                               e->isAutoRepeat(), e->count());
                if (replay(&copy))
                    e->setAccepted(copy.isAccepted());
                return true;
            }
        }
        // A Malayalam keyboard layout's key carries its Unicode character, often with no key code.
        if (malayalam && hasMalayalam(e->text())) {
            QInputMethodEvent typed;
            typed.setCommitString(e->text());
            malayalamInput(&typed);
            return true;
        }
        // Enter clicks the button that holds the focus, as Space does: no window has a default button.
        if (auto* button = qobject_cast<QAbstractButton*>(control);
            button && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
            button->click();
            return true;
        }
        return false;
    }

    bool inputMethod(QInputMethodEvent* e)
    {
        if (replaying)
            return false;
        if (malayalam)
            return malayalamInput(e);
        if (events.KeyPress && !e->commitString().isEmpty())
            return committedKeys(e);
        return false;
    }

    // Committed text passes the key-press reaction a character at a time, as typed keys do, and the
    // box takes each as the reaction leaves it.
    bool committedKeys(const QInputMethodEvent* e)
    {
        QPointer<QWidget> guard(control);
        const QString commit = e->commitString();
        for (qsizetype i = 0; i < commit.size();) {
            const qsizetype n = commit[i].isHighSurrogate() && i + 1 < commit.size() ? 2 : 1;
            QString piece = commit.mid(i, n);
            if (const auto code = ansi::code(commit[i]); n == 1 && code && *code != 0) {
                int keyAscii = *code;
                react([&] { events.KeyPress(keyAscii); });
                if (!guard)
                    return true;
                piece = keyAscii == 0 ? QString() : QString(ansi::chr(keyAscii & 0xFF));
            }
            const bool first = i == 0;
            i += n;
            const bool last = i == commit.size();
            QInputMethodEvent one(last ? e->preeditString() : QString(),
                                  last ? e->attributes() : QList<QInputMethodEvent::Attribute>());
            one.setCommitString(piece, first ? e->replacementStart() : 0, first ? e->replacementLength() : 0);
            if (!replay(&one))
                return true;
        }
        return true;
    }

    // Gives the box `e` with its Unicode Malayalam as codes: the commit formed with the word of codes
    // before the caret, the text still being composed shown as codes.
    bool malayalamInput(const QInputMethodEvent* e)
    {
        const QString preedit = e->preeditString();
        if (!hasMalayalam(e->commitString()) && !hasMalayalam(preedit))
            return false;
        auto* box = static_cast<QLineEdit*>(control);
        const int caret = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
        const QString before = box->text().left(std::max(0, caret + e->replacementStart()));
        const mltt::Entered entered = malayalam->enter(before, e->commitString());
        QString commit = entered.text;
        int from = e->replacementStart() - int(entered.replaced);
        int length = e->replacementLength() + int(entered.replaced);
        if (!box->hasSelectedText()) {
            // Only the codes that differ are written again, so that the box's undo steps are the keys
            // typed, and a key that changes no code (a ZWNJ at the end of a word) changes nothing.
            const QString replaced = before.right(entered.replaced);
            int same = 0;
            while (same < replaced.size() && same < commit.size() && replaced[same] == commit[same])
                ++same;
            commit.remove(0, same);
            from += same;
            length -= same;
        }
        QString shown = preedit;
        QList<QInputMethodEvent::Attribute> attributes = e->attributes();
        if (hasMalayalam(preedit)) {
            shown = mltt::enter(QString(), preedit).text;
            for (auto& a : attributes) {
                if (a.type == QInputMethodEvent::TextFormat) {
                    a.start = 0;
                    a.length = int(shown.size());
                } else if (a.type == QInputMethodEvent::Cursor) {
                    a.start = int(shown.size());
                }
            }
        }
        QInputMethodEvent converted(shown, attributes);
        converted.setCommitString(commit, from, length);
        replay(&converted);
        return true;
    }

    // Sends `e` to the control past this filter; false when the control is gone afterwards.
    bool replay(QEvent* e)
    {
        QPointer<QWidget> guard(control);
        replaying = true;
        QCoreApplication::sendEvent(control, e);
        if (!guard)
            return false;
        replaying = false;
        return true;
    }

    QWidget* control;
    bool replaying = false;
};

} // namespace

// Decides which focus changes are the control's own. Returns whether GotFocus should run.
bool trackFocusIn(QWidget* control, Qt::FocusReason reason)
{
    Form* f = formOf(control);
    // The window coming back to the front hands the focus back to the control that had it: that is
    // not a new got-focus.
    if (reason == Qt::ActiveWindowFocusReason && f && f->active == control)
        return false;
    if (f)
        f->active = control;
    return true;
}

void trackFocusOut(QWidget* control, Qt::FocusReason)
{
    Form* f = formOf(control);
    if (f && f->active == control)
        f->active = nullptr;
}

namespace {

EventHub& hubOf(QWidget* control)
{
    // EventHub has no meta-object of its own, so it is found by name.
    EventHub* hub = nullptr;
    for (QObject* child : control->children())
        if (child->objectName() == EventHub::name() && (hub = dynamic_cast<EventHub*>(child)))
            break;
    if (!hub)
        hub = new EventHub(control);
    return *hub;
}

} // namespace

Events& on(QWidget* control)
{
    return hubOf(control).events;
}

void raiseDblClick(QWidget* control)
{
    if (auto& e = on(control); e.DblClick)
        react(e.DblClick);
}

void react(const std::function<void()>& reaction)
{
    const auto failed = [](const QString& detail) {
        setMousePointer(0);
        MsgBox(QStringLiteral("This step could not be finished.\n%1").arg(detail).trimmed(), MsgIcon::Information);
    };
    try {
        reaction();
    } catch (const std::exception& e) {
        failed(QString::fromStdString(e.what()));
    } catch (...) {
        failed(QString());
    }
}

// ---- controls ---------------------------------------------------------------------------------
namespace {

template <class W>
W* make(QWidget* container, const QString& name, Rect r)
{
    auto* w = new W(container);
    w->setObjectName(name);
    place(w, r);
    return w;
}

} // namespace

namespace {
// A pane shows no focus of its own, so taking or losing it (when a control in it is hidden) must
// not repaint the pane and everything in it.
class Pane : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void focusInEvent(QFocusEvent*) override { }
    void focusOutEvent(QFocusEvent*) override { }
};
} // namespace

QWidget* Frame(QWidget* container, const QString& name, Rect r, const QColor& back)
{
    auto* f = make<Pane>(container, name, r);
    f->setFrameShape(QFrame::NoFrame);
    f->setFocusPolicy(Qt::NoFocus);
    setColors(f, {}, back);
    return f;
}

QLabel* Label(QWidget* container, const QString& name, Rect r, const QString& caption, const QFont& f,
              const QColor& fore, const QColor& back)
{
    auto* l = make<QLabel>(container, name, r);
    l->setText(caption);
    l->setTextFormat(Qt::PlainText);
    l->setFont(f);
    l->setWordWrap(false); // one line, clipped at the label's edge
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setColors(l, fore, back);
    return l;
}

QLineEdit* TextBox(QWidget* container, const QString& name, Rect r, const QFont& f, const QColor& fore,
                   const QColor& back, const QString& toolTip)
{
    auto* t = make<QLineEdit>(container, name, r);
    t->setFont(f);
    t->setToolTip(toolTip);
    t->setMaxLength(std::numeric_limits<int>::max());
    t->setFocusPolicy(Qt::StrongFocus);
    setColors(t, fore, back);
    t->setAutoFillBackground(false);
    return t;
}

QPushButton* CommandButton(QWidget* container, const QString& name, Rect r, const QString& caption, const QFont& f,
                           const QColor& face)
{
    auto* b = make<QPushButton>(container, name, r);
    b->setText(caption);
    b->setFont(f);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::StrongFocus);
    setColors(b, {}, face);
    b->setAutoFillBackground(false);
    return b;
}

QPixmap picture(const QString& resource)
{
    QPixmap pix;
    if (QPixmapCache::find(resource, &pix))
        return pix;
    QImageReader reader(resource, QFileInfo(resource).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    pix = QPixmap::fromImage(reader.read());
    QPixmapCache::insert(resource, pix);
    return pix;
}

QPushButton* PictureButton(QWidget* container, const QString& name, Rect r, const QString& picture, const QColor& face,
                           const QColor& maskColor)
{
    auto* b = CommandButton(container, name, r, QString(), QFont(), face);
    QPixmap pix = forms::picture(picture);
    if (maskColor.isValid() && !pix.isNull())
        pix.setMask(pix.createMaskFromColor(maskColor, Qt::MaskInColor));
    b->setIcon(QIcon(pix));
    b->setIconSize(pix.size());
    return b;
}

void fitPictureInFace(QPushButton* button)
{
    const QPixmap picture = button->icon().pixmap(button->iconSize());
    if (picture.isNull())
        return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = button->rect();
    const QSize face = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).size();
    QSize size = picture.size();
    if (size.width() > face.width() || size.height() > face.height())
        size.scale(face, Qt::KeepAspectRatio);
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap scaled = picture.scaled(size * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        icon.addPixmap(scaled);
    }
    button->setIcon(icon);
    button->setIconSize(size);
}

namespace {
// A picture stretched over its control, scaled once at the screen's pixel ratio. The scaling runs on
// another thread while the rest of the window is made, and is waited for when first painted; on
// another pixel ratio, size or picture the label scales for itself.
class StretchedPicture : public QLabel {
public:
    using QLabel::QLabel;

    void scaleAhead()
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        ratio = screen ? screen->devicePixelRatio() : 1;
        pixels = (QSizeF(size()) * ratio).toSize();
        source = pixmap().cacheKey();
        scaling = std::async(std::launch::async, [image = pixmap().toImage(), to = pixels] {
            return image.scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        });
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (scaling.valid())
            scaled = scaling.get();
        if (scaled.isNull() || devicePixelRatio() != ratio || (QSizeF(size()) * ratio).toSize() != pixels
            || pixmap().cacheKey() != source)
            return QLabel::paintEvent(e);
        QPainter p(this);
        scaled.setDevicePixelRatio(ratio);
        p.drawImage(rect(), scaled);
    }

private:
    std::future<QImage> scaling;
    QImage scaled;
    qreal ratio = 1;
    QSize pixels;
    qint64 source = 0;
};
} // namespace

QLabel* Image(QWidget* container, const QString& name, Rect r, const QString& picture, bool stretch)
{
    auto* l = make<StretchedPicture>(container, name, r);
    l->setFocusPolicy(Qt::NoFocus);
    if (!picture.isEmpty())
        l->setPixmap(forms::picture(picture));
    l->setScaledContents(stretch);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (stretch && !picture.isEmpty() && !l->pixmap().isNull())
        l->scaleAhead();
    return l;
}

namespace {
class ShapeWidget : public QWidget {
public:
    using QWidget::QWidget;
    QColor fill;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), fill);
    }
};
} // namespace

QWidget* Shape(QWidget* container, const QString& name, Rect r, const QColor& fill)
{
    auto* s = make<ShapeWidget>(container, name, r);
    s->fill = fill;
    s->setFocusPolicy(Qt::NoFocus);
    return s;
}

void setIndex(QWidget* control, int index)
{
    control->setProperty("index", index);
}

int indexOf(const QWidget* control)
{
    return control->property("index").toInt();
}

void stack(std::initializer_list<QWidget*> frontToBack)
{
    // Raising from back to front leaves the first one on top.
    for (auto it = std::rbegin(frontToBack); it != std::rend(frontToBack); ++it)
        (*it)->raise();
}

void setTabOrder(std::initializer_list<QWidget*> order)
{
    // Only the controls that take the focus are linked: Qt drops a link to a pane or a label, and the
    // control beyond it would keep the place it had from its creation.
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if (w->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void setVisible(QWidget* control, bool visible)
{
    if (!visible) {
        QWidget* focused = control->window()->focusWidget();
        if (focused && (focused == control || control->isAncestorOf(focused))) {
            QWidget* container = control->parentWidget() ? control->parentWidget() : control->window();
            container->setFocus(Qt::OtherFocusReason);
        }
    }
    control->setVisible(visible);
}

void activate(QWidget* window)
{
    if (QApplication::activeWindow() == window)
        return;
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window->raise();
    window->activateWindow();
    // Program steps change the focus at once; the platform's activation would come later.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(window);
    QT_WARNING_POP
}

void setFocus(QWidget* control)
{
    activate(control->window());
    control->setFocus(Qt::OtherFocusReason);
}

void setMalayalamInput(QLineEdit* box)
{
    auto* input = new MalayalamInput(box);
    box->setValidator(input);
    hubOf(box).malayalam = input;
}

void setSelStart(QLineEdit* box, int start)
{
    box->setCursorPosition(std::clamp(start, 0, int(box->text().size())));
}

QString trimBlanks(const QString& text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

double Val(const QString& text)
{
    std::string s;
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s.push_back(c.unicode() < 0x80 ? char(c.unicode()) : '?');
    const auto digit = [&](size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
    std::string number;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        number += s[i++];
    bool digits = false;
    while (digit(i))
        number += s[i++], digits = true;
    if (i < s.size() && s[i] == '.') {
        number += s[i++];
        while (digit(i))
            number += s[i++], digits = true;
    }
    if (!digits)
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::string exponent = "e";
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponent += s[j++];
        if (digit(j)) {
            while (digit(j))
                exponent += s[j++];
            number += exponent;
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

// ---- windows ----------------------------------------------------------------------------------
namespace {

struct Loaded {
    std::type_index type;
    QPointer<Form> form;
};
std::vector<Loaded>& registry()
{
    static std::vector<Loaded> r;
    return r;
}
bool ended = false;

void forget(Form* f)
{
    auto& r = registry();
    std::erase_if(r, [f](const Loaded& l) { return l.form == f || l.form.isNull(); });
}

} // namespace

Form::Form(const QString& name, const WindowStyle& s) : QWidget(nullptr)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(s.caption);
    const QSize client(px(s.clientWidth), px(s.clientHeight));
    Qt::WindowFlags flags = (s.showInTaskbar ? Qt::Window : Qt::Tool) | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (s.minButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (s.maxButton)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    if (s.border == Border::Sizable)
        resize(client);
    else
        setFixedSize(client);
    if (!s.icon.isEmpty())
        setWindowIcon(QIcon(picture(s.icon)));
    setColors(this, {}, s.back.isValid() ? s.back : buttonFace());
}

Form::~Form()
{
    forget(this);
}

void Form::Unload()
{
    if (unloading)
        return;
    unloading = true;
    forget(this);
    react([this] { Form_Unload(); });
    hide();
    deleteLater();
}

void Form::closeEvent(QCloseEvent* e)
{
    Unload();
    e->accept();
}

void Form::changeEvent(QEvent* e)
{
    // A click in a window that is not active moves its focus without a focus-out; the control that
    // had the focus learns of it here, before the new one gets its focus-in.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && active && active != focusWidget()) {
        QWidget* previous = active;
        active = nullptr;
        if (auto& events = on(previous); events.LostFocus)
            react(events.LostFocus);
    }
    QWidget::changeEvent(e);
}

namespace detail {

Form* find(std::type_index type)
{
    for (const auto& l : registry())
        if (l.type == type && l.form && !l.form->isUnloading())
            return l.form;
    return nullptr;
}

void adopt(std::type_index type, Form* f)
{
    ended = false;
    registry().push_back({type, f});
}

void showNew(Form* f)
{
    // In the middle of the screen; the frame is not known before the first show.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        QRect frame(QPoint(), f->size());
        frame.moveCenter(area.center());
        f->move(frame.topLeft());
    }
    f->show();
    bringToFront(f);
    // The first control of the tab order that can take the focus gets it.
    if (!f->focusWidget() || f->focusWidget() == f) {
        if (QWidget* first = f->nextInFocusChain(); first && first != f) {
            QWidget* w = first;
            do {
                if (w->isVisibleTo(f) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                    setFocus(w);
                    break;
                }
                w = w->nextInFocusChain();
            } while (w != first && w != f);
        }
    }
}

void bringToFront(Form* f)
{
    if (f->isMinimized())
        f->showNormal();
    activate(f);
}

} // namespace detail

QList<Form*> loadedForms()
{
    QList<Form*> list;
    for (const auto& l : registry())
        if (l.form && !l.form->isUnloading())
            list.append(l.form);
    return list;
}

void End()
{
    ended = true;
    for (Form* f : loadedForms())
        f->Unload();
    QCoreApplication::quit();
}

bool programEnded()
{
    return ended;
}

// ---- the rest of the run time -----------------------------------------------------------------
void initialise()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The classic dialog fonts by their metric-compatible free faces.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QApplication::setApplicationName(appTitle());
    QApplication::setApplicationDisplayName(QString());
    fonts::registerApplicationFonts();
}

QString appTitle()
{
    return QStringLiteral("Vocara");
}

QString appPath()
{
    return QCoreApplication::applicationDirPath();
}

namespace {
int pointer = 0;
}

void setMousePointer(int p)
{
    const bool hourglass = p == 11;
    if (hourglass && pointer != 11)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (!hourglass && pointer == 11)
        QApplication::restoreOverrideCursor();
    pointer = hourglass ? 11 : 0;
}

int mousePointer()
{
    return pointer;
}

namespace {
std::function<void(QMessageBox*)>& answerer()
{
    static std::function<void(QMessageBox*)> a;
    return a;
}
} // namespace

void MsgBox(const QString& prompt, MsgIcon icon, const QString& title)
{
    const QString shownTitle = title.isEmpty() ? appTitle() : title;
    QMessageBox box(icon == MsgIcon::Information ? QMessageBox::Information : QMessageBox::NoIcon, shownTitle, prompt,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    if (answerer()) {
        auto answer = answerer();
        QTimer::singleShot(0, &box, [&box, answer] { answer(&box); });
    }
    QPointer<QWidget> previous = QApplication::activeWindow();
    box.exec();
    // The window the box came over is active again once it closes, as under a window manager.
    if (previous && previous->isVisible())
        activate(previous);
}

void setMessageBoxAnswerer(std::function<void(QMessageBox*)> a)
{
    answerer() = std::move(a);
}

} // namespace forms
