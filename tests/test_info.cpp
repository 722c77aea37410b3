// The About, launch and help windows, opened from the main window's buttons: their layout, one
// window of each kind, the About window's two buttons by mouse and keys, Esc, resizing, closing.
#include "forms/forms.h"
#include "info/form2.h"
#include "info/form3.h"
#include "info/form4.h"
#include "lookup/form1.h"
#include "movie/movie.h"
#include "testsupport.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

using info::Form2;
using info::Form3;
using info::form4;

namespace {

// Counts rather than stopping at the first match, so a second window of the same kind shows up as
// 2 where a lookup by type could not tell. Each comparison adds 0 or 1, and a name that no loaded
// form carries gives 0.
int loadedNamed(const QString& name)
{
    int n = 0;
    for (forms::Form* f : forms::loadedForms())
        n += f->objectName() == name;
    return n;
}

// Takes a snapshot that can be compared as a whole with ==. The search is recursive, so nested
// widgets count too, while child windows are left out because their geometry is in screen
// coordinates. The object name is the key: widgets that share a name share one entry, and the last
// one visited wins.
QMap<QString, QRect> childGeometries(QWidget* window)
{
    QMap<QString, QRect> geometries;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (!w->isWindow())
            geometries[w->objectName()] = w->geometry();
    return geometries;
}

} // namespace

// Every test starts from a freshly opened main window and reaches the other windows through real
// button clicks, so the helpers below also exercise the opening code. About and help hang off the
// main window; the launch window is reached through About.
class TestInfo : public QObject {
    Q_OBJECT
    lookup::Form1* main = nullptr;

    // A QVERIFY2 that fails here leaves only this helper, not the test that called it. The callers
    // therefore look the window up afterwards and check the pointer themselves. The event goes
    // straight to the button, so it arrives even when another window covers it.
    void click(const QString& name, QWidget* window)
    {
        auto* button = testsupport::control<QPushButton>(window, name);
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
        testsupport::settle();
    }

    Form3* openAbout()
    {
        click(QStringLiteral("Command3"), main);
        return forms::Find<Form3>();
    }

    form4* openHelp()
    {
        click(QStringLiteral("Command6"), main);
        return forms::Find<form4>();
    }

    // Needs a live About window, because the button that opens the launch window sits on it.
    // Passing the window in, rather than opening it here, lets a test repeat the click on the same
    // one.
    Form2* openLaunch(Form3* about)
    {
        click(QStringLiteral("Command1"), about);
        return forms::Find<Form2>();
    }

    // Lets the data-driven tests pick a window by its object name. Any name other than "Form3" and
    // "form4" takes the launch path, which leaves the About window open as well; if About did not
    // open, the result is null.
    forms::Form* open(const QString& name)
    {
        if (name == QLatin1String("Form3"))
            return openAbout();
        if (name == QLatin1String("form4"))
            return openHelp();
        Form3* about = openAbout();
        return about ? openLaunch(about) : nullptr;
    }

private slots:
    // Runs before each test and again before each data row, so no row sees windows left by
    // another. Messages raised while opening are taken and dropped here, which keeps them out of
    // what a test might look at later.
    void init()
    {
        main = testsupport::openMainWindow();
        QVERIFY(main);
        testsupport::takeMessages();
    }
    void cleanup() { testsupport::closeAllWindows(); }

    // The sizes are those of the client area, without title bar or border. The same table also
    // feeds resizingMovesNothing, so a new row must suit both tests.
    void windows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("client");
        QTest::newRow("About") << "Form3"
                               << "About Us - Veltrana" << QSize(577, 433);
        QTest::newRow("launch") << "Form2"
                                << "Product Launching program" << QSize(610, 401);
        QTest::newRow("help") << "form4"
                              << "Help-Veltrana" << QSize(792, 567);
    }
    void windows()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QSize, client);
        forms::Form* w = open(name);
        QVERIFY(w);
        QCOMPARE(w->objectName(), name);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->size(), client);
        // Sizable, with close and minimise boxes and no maximise box; its own taskbar entry.
        QVERIFY(w->minimumSize() != w->maximumSize());
        const Qt::WindowFlags flags = w->windowFlags();
        // The type bits are masked out and compared as a whole because types such as Qt::Dialog
        // contain the Qt::Window bit. Testing that bit alone would accept a dialog too.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!w->parentWidget());
        QVERIFY(!w->windowIcon().isNull());
        // value(0) gives an invalid size when the icon offers no sizes, so an empty list fails the
        // comparison instead of reading past the end.
        QCOMPARE(w->windowIcon().availableSizes().value(0), QSize(73, 79));
        QCOMPARE(w->palette().color(QPalette::Window), forms::buttonFace());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Frame geometry includes the title bar and border. The tolerances, 20 pixels across and
        // 40 down, allow for a window manager that adds its decoration or places the window
        // slightly off centre.
        QVERIFY(qAbs(w->frameGeometry().center().x() - screen.center().x()) <= 20);
        QVERIFY(qAbs(w->frameGeometry().center().y() - screen.center().y()) <= 40);
        // Nothing on them to scroll with.
        QVERIFY(w->findChildren<QScrollBar*>().isEmpty());
        QVERIFY(w->findChildren<QAbstractScrollArea*>().isEmpty());
        // Esc is nobody's cancel key.
        for (auto* b : w->findChildren<QPushButton*>())
            QVERIFY(!b->isDefault() && !b->autoDefault());
    }

    // Covers what is fixed once the window is open: positions, which widget is in front, the state
    // of the page and the tab order. The focus checks come last because each one starts from where
    // the previous key press left the focus.
    void aboutWindowLayout()
    {
        Form3* about = openAbout();
        QVERIFY(about);
        auto* close = testsupport::control<QPushButton>(about, "Command2");
        auto* launch = testsupport::control<QPushButton>(about, "Command1");
        auto* page = testsupport::control<movie::ShockwaveFlash>(about, "ShockwaveFlash1");
        QVERIFY(close && launch && page);
        // The close button covers columns 216 to 272 (216 + 57 - 1) and the launch button starts
        // at 272, so they share exactly one column of pixels. The childAt check at x = 272 below
        // depends on these numbers.
        QCOMPARE(close->geometry(), QRect(216, 376, 57, 41));
        QCOMPARE(launch->geometry(), QRect(272, 376, 146, 41));
        QCOMPARE(page->geometry(), QRect(0, 0, 577, 433));
        // Picture buttons: the picture alone, no caption, no tooltip.
        QCOMPARE(close->iconSize(), QSize(72, 36));
        QCOMPARE(launch->iconSize(), QSize(144, 36));
        for (auto* b : {close, launch}) {
            QVERIFY(b->text().isEmpty());
            QVERIFY(b->toolTip().isEmpty());
            QVERIFY(!b->icon().isNull());
        }
        // The buttons lie in front of the page, the close button in front where they meet.
        QCOMPARE(about->childAt(close->geometry().center()), close);
        QCOMPARE(about->childAt(launch->geometry().center()), launch);
        QCOMPARE(about->childAt(QPoint(272, 390)), close); // where they overlap by 15 twips
        QCOMPARE(about->childAt(QPoint(288, 200)), page);
        // A one-frame page standing still, the whole stage shown.
        QCOMPARE(page->TotalFrames(), 1);
        QCOMPARE(page->stageSize(), QSize(800, 600));
        QCOMPARE(page->FrameRate(), 12.0);
        QVERIFY(!page->IsPlaying());
        QVERIFY(page->Loop());
        QCOMPARE(page->CurrentFrame(), 0);
        // The 800 x 600 stage fits the control almost exactly: scaled to a width of 577, its
        // height is 600 * 577 / 800 = 432.75, which rounds to 433. No bars are left at the sides.
        QCOMPARE(page->stageRect(), QRect(0, 0, 577, 433));
        // Opened, the focus is on the first of the tab order; Tab goes round the three.
        QVERIFY(testsupport::focused(launch));
        // Forward the order is launch, close, page and round again; Backtab must walk it in
        // reverse. Each key goes to the widget that was just found focused, as a user's key press
        // would.
        QTest::keyClick(launch, Qt::Key_Tab);
        QVERIFY(testsupport::focused(close));
        QTest::keyClick(close, Qt::Key_Tab);
        QVERIFY(testsupport::focused(page));
        QTest::keyClick(page, Qt::Key_Tab);
        QVERIFY(testsupport::focused(launch));
        QTest::keyClick(launch, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(testsupport::focused(page));
        QTest::keyClick(page, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(testsupport::focused(close));
        QTest::keyClick(close, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(testsupport::focused(launch));
    }

    // The generic open() returns a base pointer, so the window is looked up again by type once it
    // is known to be there.
    void launchWindowLayout()
    {
        Form2* launch = open(QStringLiteral("Form2")) ? forms::Find<Form2>() : nullptr;
        QVERIFY(launch);
        auto* image = testsupport::control<QLabel>(launch, "Image1");
        QVERIFY(image);
        QCOMPARE(image->geometry(), QRect(0, 0, 609, 393));
        QVERIFY(image->hasScaledContents());
        QCOMPARE(image->pixmap().size(), QSize(1800, 1200));
        // Nothing in it takes the focus.
        for (auto* w : launch->findChildren<QWidget*>())
            QCOMPARE(w->focusPolicy(), Qt::NoFocus);
        // A strip of the window's background along the right and bottom edges.
        const QImage shot = launch->grab().toImage();
        // The picture is 609 x 393 in a client area of 610 x 401. That leaves column 609 and rows
        // 393 to 400 uncovered, and the two points fall in those strips. The points are device
        // pixels of the grabbed image, so they equal widget coordinates at a scale of 1.
        QCOMPARE(shot.pixelColor(609, 200), forms::buttonFace());
        QCOMPARE(shot.pixelColor(300, 395), forms::buttonFace());
    }

    void helpPictureIsLargerThanItsWindow()
    {
        form4* help = openHelp();
        QVERIFY(help);
        auto* image = testsupport::control<QLabel>(help, "Image1");
        QVERIFY(image);
        // The label reaches 28 pixels beyond the 792 wide client area and 46 beyond the 567 high
        // one. Its contents are scaled, so the 828 x 612 pixmap is fitted to the label's 820 x
        // 613.
        QCOMPARE(image->geometry(), QRect(0, 0, 820, 613));
        QVERIFY(image->hasScaledContents());
        QCOMPARE(image->pixmap().size(), QSize(828, 612));
        // It opens on the upper left of the page; its right and bottom edges lie outside.
        QVERIFY(!help->rect().contains(image->geometry()));
        QVERIFY(help->rect().contains(QPoint(0, 0)));
        // Enlarged by its border, the window uncovers the rest up to the picture's edge, then background.
        help->resize(900, 700);
        testsupport::settle();
        QCOMPARE(image->geometry(), QRect(0, 0, 820, 613));
        const QImage shot = help->grab().toImage();
        // At 900 x 700 the picture still ends at column 819 and row 612. Points at x = 860 and y =
        // 660 are therefore background.
        QCOMPARE(shot.pixelColor(860, 300), forms::buttonFace());
        QCOMPARE(shot.pixelColor(400, 660), forms::buttonFace());
        const QImage page = image->grab().toImage();
        // Both points, x = 815 and y = 610, were outside the window at its opening size. The label
        // stands at 0,0, so one coordinate names the same spot in the window's image and in the
        // label's own.
        QCOMPARE(shot.pixelColor(815, 300), page.pixelColor(815, 300));
        QCOMPARE(shot.pixelColor(400, 610), page.pixelColor(400, 610));
    }

    // Identity is tested twice over: the same pointer must come back from the second opening, and
    // the count by name must stay at 1. The pointer alone would not reveal an extra window that
    // the lookup passed over.
    void oneWindowOfEachKind()
    {
        Form3* about = openAbout();
        form4* help = openHelp();
        QVERIFY(about && help);
        Form2* launch = openLaunch(about);
        QVERIFY(launch);
        // Again, from behind the main window: the open ones come to the front, no second one opens.
        forms::setFocus(main->Text1);
        QCOMPARE(openAbout(), about);
        QCOMPARE(QApplication::activeWindow(), about);
        forms::setFocus(main->Text1);
        QCOMPARE(openHelp(), help);
        QCOMPARE(QApplication::activeWindow(), help);
        // Here the help window is in front and the click goes to the About window behind it, so
        // the launch window must rise over both.
        QCOMPARE(openLaunch(about), launch);
        QCOMPARE(QApplication::activeWindow(), launch);
        QCOMPARE(loadedNamed("Form3"), 1);
        QCOMPARE(loadedNamed("Form2"), 1);
        QCOMPARE(loadedNamed("form4"), 1);
        // The main window stays usable beside them.
        QVERIFY(main->isVisible() && main->isEnabled());
    }

    void closedWindowOpensAfresh()
    {
        Form3* about = openAbout();
        QVERIFY(about);
        // Moving the focus off its opening place first is what makes the last check meaningful: a
        // window that was merely hidden and shown again would come back with the focus on
        // Command2. Comparing pointers would prove nothing, since a new window can be given the
        // old one's address.
        QTest::keyClick(about->Command1, Qt::Key_Tab);
        QVERIFY(testsupport::focused(about->Command2));
        about->close();
        testsupport::settle();
        QVERIFY(!forms::Find<Form3>());
        about = openAbout();
        QVERIFY(about);
        QVERIFY(testsupport::focused(about->Command1));
    }

    void keysOnTheAboutButtons_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    // One key is tried on both buttons in turn. The launch button has the focus from the start, so
    // it needs no preparation; for the close button the focus is put back on the About window
    // first, as the launch window has just opened in front. After the second key press the about
    // pointer must not be used.
    void keysOnTheAboutButtons()
    {
        QFETCH(int, key);
        Form3* about = openAbout();
        QVERIFY(about);
        QVERIFY(testsupport::focused(about->Command1));
        QTest::keyClick(about->Command1, Qt::Key(key));
        testsupport::settle();
        Form2* launch = forms::Find<Form2>();
        QVERIFY(launch);
        QVERIFY(forms::Find<Form3>());
        // Back on the About window, the close button: the key unloads it alone.
        forms::setFocus(about->Command2);
        QTest::keyClick(about->Command2, Qt::Key(key));
        testsupport::settle();
        QVERIFY(!forms::Find<Form3>());
        QCOMPARE(forms::Find<Form2>(), launch);
        QVERIFY(launch->isVisible());
    }

    void enterClicksOnlyTheFocusedButton()
    {
        Form3* about = openAbout();
        QVERIFY(about);
        forms::setFocus(about->ShockwaveFlash1);
        QVERIFY(testsupport::focused(about->ShockwaveFlash1));
        // The first Return goes to the page, which has the focus, the second to the window itself.
        // A default button would react to one of them; neither may open the launch window or close
        // this one.
        QTest::keyClick(about->ShockwaveFlash1, Qt::Key_Return);
        QTest::keyClick(about, Qt::Key_Return);
        testsupport::settle();
        QVERIFY(!forms::Find<Form2>());
        QCOMPARE(forms::Find<Form3>(), about);
    }

    void escClosesNothing()
    {
        Form3* about = openAbout();
        QVERIFY(about);
        Form2* launch = openLaunch(about);
        form4* help = openHelp();
        QVERIFY(launch && help);
        // The casts give the three pointers one type, which the braced list needs in order to be
        // deduced.
        for (forms::Form* w :
             {static_cast<forms::Form*>(about), static_cast<forms::Form*>(launch), static_cast<forms::Form*>(help)}) {
            forms::detail::bringToFront(w);
            // The launch window has no widget that takes the focus, so there the key goes to the
            // window itself. The second Esc below is sent to the window in every case, so it
            // arrives even if the focused widget swallowed the first.
            QWidget* target = w->focusWidget() ? w->focusWidget() : w;
            QTest::keyClick(target, Qt::Key_Escape);
            QTest::keyClick(w, Qt::Key_Escape);
            testsupport::settle();
        }
        QCOMPARE(forms::Find<Form3>(), about);
        QCOMPARE(forms::Find<Form2>(), launch);
        QCOMPARE(forms::Find<form4>(), help);
        QVERIFY(about->isVisible() && launch->isVisible() && help->isVisible());
    }

    void closingTheAboutWindowLeavesTheLaunchWindow_data()
    {
        QTest::addColumn<bool>("byCloseBox");
        QTest::newRow("Command2") << false;
        QTest::newRow("close box") << true;
    }
    // Opening the launch window from About must not tie their lifetimes together. Both ways of
    // closing are tried because the button runs its own handler, while close() takes the path of
    // the title bar's close box.
    void closingTheAboutWindowLeavesTheLaunchWindow()
    {
        QFETCH(bool, byCloseBox);
        Form3* about = openAbout();
        QVERIFY(about);
        Form2* launch = openLaunch(about);
        QVERIFY(launch);
        QVERIFY(forms::Find<Form3>()); // the About window stays open beside it
        if (byCloseBox)
            about->close();
        else
            click(QStringLiteral("Command2"), about);
        testsupport::settle();
        QVERIFY(!forms::Find<Form3>());
        QCOMPARE(forms::Find<Form2>(), launch);
        QVERIFY(launch->isVisible());
        QVERIFY(main->isVisible());
    }

    void closeBoxUnloadsThatWindowAlone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("launch") << "Form2";
        QTest::newRow("help") << "form4";
    }
    void closeBoxUnloadsThatWindowAlone()
    {
        QFETCH(QString, name);
        Form3* about = openAbout();
        QVERIFY(about);
        Form2* launch = openLaunch(about);
        form4* help = openHelp();
        QVERIFY(launch && help);
        // One arm is cast to the base type so that both arms of the conditional agree; the other
        // pointer then converts by itself.
        forms::Form* closing = name == QLatin1String("Form2") ? static_cast<forms::Form*>(launch) : help;
        closing->close();
        testsupport::settle();
        QCOMPARE(loadedNamed(name), 0);
        // Three windows were open and the named one has gone, so the counts of the three kinds
        // must add up to 2. Form1 is the main window and must still be loaded once.
        QCOMPARE(loadedNamed("Form3") + loadedNamed("Form2") + loadedNamed("form4"), 2);
        QCOMPARE(loadedNamed("Form1"), 1);
    }

    void resizingMovesNothing_data() { windows_data(); }
    void resizingMovesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QSize, client);
        forms::Form* w = open(name);
        QVERIFY(w);
        const QMap<QString, QRect> before = childGeometries(w);
        QVERIFY(!before.isEmpty());
        // Each window is enlarged, shrunk and brought back: the About window goes from 577 x 433
        // to 827 x 613, then 200 x 120, then 577 x 433. The size comparison inside the loop proves
        // that the window really took the size, without which unmoved children would mean nothing.
        for (QSize size : {client + QSize(250, 180), QSize(200, 120), client}) {
            w->resize(size);
            testsupport::settle();
            QCOMPARE(w->size(), size);
            QCOMPARE(childGeometries(w), before);
        }
    }

    // Last: it ends the program.
    void closingTheMainWindowClosesThemAll()
    {
        // Qt Test runs the slots in the order of their declaration, so a test added below this one
        // would start after the program has ended. The main pointer is not to be used once close()
        // and settle() have run.
        Form3* about = openAbout();
        QVERIFY(about);
        QVERIFY(openLaunch(about));
        QVERIFY(openHelp());
        main->close();
        testsupport::settle();
        QVERIFY(forms::loadedForms().isEmpty());
        QVERIFY(forms::programEnded());
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(TestInfo)
#include "test_info.moc"
