// The movie player: stage, rate and frames of a movie, playing and standing still, looping,
// stepping, the whole stage shown in a control of another shape, and its right-click menu.
// The movies are made here, from frames drawn by the test, with img2webp and webpmux.
#include "movie/movie.h"
#include "testsupport.h"

#include <QApplication>
#include <QImageWriter>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The shape is 4:3, and the rectangles expected in showAll_data() are worked out from it.
const QSize stage(40, 30);
// Each frame has its own colour on the left half; the right half is blue throughout.
const QList<QColor> frameColours{Qt::red, Qt::green, Qt::yellow, Qt::magenta};
const QColor rightHalf(0, 0, 255);
// This differs from both halves of the frames, so a background pixel cannot be mistaken for part
// of the picture.
const QColor canvas(16, 32, 48);

// With a 40 pixel stage the left colour covers x from 0 to 19. Because the halves differ, a
// mirrored frame would show up in the tests.
QImage frame(const QColor& left)
{
    QImage image(stage, QImage::Format_RGB32);
    image.fill(rightHalf);
    for (int y = 0; y < stage.height(); ++y)
        for (int x = 0; x < stage.width() / 2; ++x)
            image.setPixelColor(x, y, left);
    return image;
}

bool run(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    // A tool that cannot start, runs longer than 60 seconds, crashes or returns a non-zero code
    // counts as failed. What it wrote to its error output goes into the test log.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning().noquote() << tool << args.join(' ') << p.readAllStandardError();
        return false;
    }
    return true;
}

// An animated movie of `count` frames of `durationMs` each; `fileLoops` 0 plays on without end.
QString makeMovie(const QTemporaryDir& dir, const QString& name, int count, int durationMs, int fileLoops = 0)
{
    // The options stand before the first picture because img2webp applies the frame options to the
    // pictures that follow them.
    QStringList args{QStringLiteral("-loop"), QString::number(fileLoops), QStringLiteral("-lossless"),
                     QStringLiteral("-d"), QString::number(durationMs)};
    // The colours repeat after four frames, so frame 4 is red again. The files carry the movie's
    // name, so two movies in one directory need different names.
    for (int i = 0; i < count; ++i) {
        const QString png = dir.filePath(QStringLiteral("%1-%2.png").arg(name).arg(i));
        // An empty string tells the caller that the movie could not be made. The tests check for
        // it before they open a player.
        if (!frame(frameColours[i % frameColours.size()]).save(png))
            return {};
        args << png;
    }
    const QString plain = dir.filePath(name + QStringLiteral("-plain.webp"));
    const QString movie = dir.filePath(name + QStringLiteral(".webp"));
    if (!run(QStringLiteral("img2webp"), args + QStringList{QStringLiteral("-o"), plain}))
        return {};
    // webpmux takes alpha first, so the canvas colour becomes 255,16,32,48. It is set in a second
    // step, which reads the plain movie and writes the final one.
    const QString colour = QStringLiteral("255,%1,%2,%3").arg(canvas.red()).arg(canvas.green()).arg(canvas.blue());
    if (!run(QStringLiteral("webpmux"),
             {QStringLiteral("-set"), QStringLiteral("bgcolor"), colour, plain, QStringLiteral("-o"), movie}))
        return {};
    return movie;
}

// This reads the player's current image in stage coordinates, at x 2 and y 15, and so tells which
// frame is decoded whatever the size of the control and whether or not it has been painted.
QColor leftColour(const movie::ShockwaveFlash* player)
{
    return player->currentImage().pixelColor(2, stage.height() / 2);
}

// The first argument of each recorded signal is the frame number, listed in the order the signals
// came.
QList<int> framesShown(const QSignalSpy& spy)
{
    QList<int> shown;
    for (const auto& args : spy)
        shown << args.at(0).toInt();
    return shown;
}

} // namespace

class TestMovie : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString fast;     // 4 frames at 100 a second, looping
    QString fastOnce; // the same, played once by the file's own count
    QString still;    // one picture, no animation
    // Owns the player as its child. A pointer from player() is valid until the next call of
    // player() or until cleanup().
    std::unique_ptr<QWidget> window;

    // The window is left hidden, so a test can attach its signal spy before showWindow() sets a
    // movie going and miss no frame.
    movie::ShockwaveFlash* player(const QString& movie, bool playing, bool loop, QSize size = QSize(80, 60))
    {
        window = std::make_unique<QWidget>();
        window->resize(size + QSize(20, 20));
        // The control's rectangle is given at 15 units to a pixel: 150 is 10 pixels, and a width
        // of 80 becomes 1200. With the 20 pixels added to the window this leaves a margin of 10 on
        // each side.
        return new movie::ShockwaveFlash(window.get(), QStringLiteral("ShockwaveFlash1"),
                                         {150, 150, size.width() * 15, size.height() * 15}, movie, playing, loop);
    }

    // A right click as the window system delivers it, which is what raises the context menu.
    void rightClick(QWidget* control)
    {
        // The click goes to the window's native handle, which exists once the window has been
        // shown, so showWindow() has to come first.
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, control->mapTo(window.get(), QPoint(10, 10)));
    }

    void showWindow()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("img2webp")).isEmpty(),
                 "img2webp is missing: run tools/setup.sh (Debian package webp)");
        QVERIFY(dir.isValid());
        // At 10 ms a frame one round takes 40 ms, which keeps the waits in the tests short.
        fast = makeMovie(dir, QStringLiteral("fast"), 4, 10);
        fastOnce = makeMovie(dir, QStringLiteral("once"), 4, 10, 1);
        QVERIFY(!fast.isEmpty() && !fastOnce.isEmpty());
        still = dir.filePath(QStringLiteral("still.webp"));
        QImage picture = frame(Qt::cyan);
        // One corner pixel differs from the cyan around it, so the test of the background colour
        // can tell whether the corner was used.
        picture.setPixelColor(0, 0, QColor(200, 100, 50));
        QImageWriter writer(still, "webp");
        writer.setQuality(100); // lossless, so the corner keeps its colour
        QVERIFY2(writer.write(picture), qPrintable(writer.errorString()));
    }

    // Runs after each test and each data row, so a player does not go on playing into the next
    // one.
    void cleanup() { window.reset(); }

    // The file holds whole milliseconds, so the rate has to be recovered by rounding. 83 ms would
    // be 12.05 a second, but 1000/12 rounds to 83, so 12 is expected. For 70 ms the nearest rate,
    // 14, would give 71 ms, so the exact quotient stays.
    void stageFramesAndRate_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("durationMs");
        QTest::addColumn<double>("rate");
        QTest::newRow("12 a second, stored as 83 ms") << 5 << 83 << 12.0;
        QTest::newRow("10 a second") << 3 << 100 << 10.0;
        QTest::newRow("24 a second, stored as 42 ms") << 2 << 42 << 24.0;
        QTest::newRow("30 a second, stored as 33 ms") << 3 << 33 << 30.0;
        QTest::newRow("70 ms is no whole rate") << 2 << 70 << 1000.0 / 70;
    }
    void stageFramesAndRate()
    {
        QFETCH(int, count);
        QFETCH(int, durationMs);
        QFETCH(double, rate);
        // The name is built from the row's values, so the rows do not overwrite each other's
        // files.
        const QString movie = makeMovie(dir, QStringLiteral("rate%1-%2").arg(count).arg(durationMs), count, durationMs);
        QVERIFY(!movie.isEmpty());
        // The window stays hidden in this test, so the properties and the first frame must be
        // ready as soon as the player is constructed.
        auto* p = player(movie, false, true);
        QCOMPARE(p->TotalFrames(), count);
        QCOMPARE(p->FrameRate(), rate);
        QCOMPARE(p->stageSize(), stage);
        QCOMPARE(p->backgroundColor(), canvas);
        QCOMPARE(p->CurrentFrame(), 0);
        QCOMPARE(leftColour(p), frameColours[0]);
    }

    void stillPictureIsOneFrame()
    {
        auto* p = player(still, true, true);
        showWindow();
        QCOMPARE(p->TotalFrames(), 1);
        // A single picture has no frame time to work out a rate from, and 12 is what the player
        // must report.
        QCOMPARE(p->FrameRate(), 12.0);
        QCOMPARE(p->stageSize(), stage);
        // No canvas colour of its own: its corner stands in.
        QCOMPARE(p->backgroundColor(), QColor(200, 100, 50));
        QCOMPARE(leftColour(p), QColor(Qt::cyan));
    }

    void missingMovieDrawsBlank()
    {
        auto* p = player(dir.filePath(QStringLiteral("none.webp")), true, true);
        showWindow();
        QCOMPARE(p->TotalFrames(), 0);
        // With no frames there is nothing to step to or play, and these calls must simply have no
        // effect.
        p->Forward();
        p->Back();
        p->Play();
        QCOMPARE(p->grab().toImage().pixelColor(40, 30), QColor(Qt::white));
    }

    void standsOnItsFirstFrameWhenNotPlaying()
    {
        auto* p = player(fast, false, true);
        QSignalSpy spy(p, &movie::ShockwaveFlash::frameChanged);
        showWindow();
        QTest::qWait(100); // ten frames' time
        QVERIFY(!p->IsPlaying());
        QCOMPARE(p->CurrentFrame(), 0);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(p->grab().toImage().pixelColor(p->stageRect().left() + 4, 30), frameColours[0]);
    }

    void playsFromTheMomentItsWindowShows()
    {
        auto* p = player(fast, true, true);
        QSignalSpy spy(p, &movie::ShockwaveFlash::frameChanged);
        // Nothing may move while the window is hidden, even though the player was created as
        // playing.
        QTest::qWait(100);
        QVERIFY(!p->IsPlaying());
        QCOMPARE(spy.count(), 0);
        showWindow();
        QVERIFY(p->IsPlaying());
        QTRY_VERIFY(spy.count() >= 2);
        // Frame 0 is already standing when the movie starts, so the first change reported is to
        // frame 1. Just the first two are compared, because more may have arrived by now.
        QCOMPARE(framesShown(spy).mid(0, 2), (QList<int>{1, 2}));
    }

    void looping_data()
    {
        QTest::addColumn<bool>("playedOnceByFile");
        QTest::addColumn<bool>("loop");
        QTest::newRow("loop on") << false << true;
        // The player's setting decides, whatever count the file carries.
        QTest::newRow("loop on, file plays once") << true << true;
        QTest::newRow("loop off, file loops") << false << false;
        QTest::newRow("loop off") << true << false;
    }
    void looping()
    {
        QFETCH(bool, playedOnceByFile);
        QFETCH(bool, loop);
        auto* p = player(playedOnceByFile ? fastOnce : fast, true, loop);
        QSignalSpy spy(p, &movie::ShockwaveFlash::frameChanged);
        showWindow();
        if (loop) {
            // Ten changes cover more than two rounds of the four frames, so the step from the last
            // frame to the first is included.
            QTRY_VERIFY(spy.count() >= 10);
            const QList<int> shown = framesShown(spy);
            // The numbers must run 1, 2, 3, 0, 1 and so on: the fourth change, at i = 3, gives 4 %
            // 4 = 0. A skipped or repeated frame would break the pattern.
            for (int i = 0; i < shown.size(); ++i)
                QCOMPARE(shown[i], (i + 1) % 4);
            QVERIFY(p->IsPlaying());
            QCOMPARE(leftColour(p), frameColours[p->CurrentFrame()]);
        } else {
            QTRY_VERIFY(!p->IsPlaying());
            // Six frames' time, enough for a player that had not really stopped to report another
            // change.
            QTest::qWait(60);
            QCOMPARE(framesShown(spy), (QList<int>{1, 2, 3}));
            QCOMPARE(p->CurrentFrame(), 3);
            QCOMPARE(leftColour(p), frameColours[3]);
            // Played again, it starts from the beginning and stops at the end once more.
            spy.clear();
            p->Play();
            QTRY_VERIFY(!p->IsPlaying());
            // This time frame 0 is reported as well, because the movie returns to it from frame 3.
            QCOMPARE(framesShown(spy), (QList<int>{0, 1, 2, 3}));
        }
    }

    void steppingStandsStill()
    {
        auto* p = player(fast, true, true);
        showWindow();
        // Waits until the movie has left its first frame, so that Rewind() has something to undo.
        QTRY_VERIFY(p->CurrentFrame() > 0);
        p->Rewind();
        QVERIFY(!p->IsPlaying());
        QCOMPARE(p->CurrentFrame(), 0);
        QCOMPARE(leftColour(p), frameColours[0]);
        p->Back(); // nothing before the first frame
        QCOMPARE(p->CurrentFrame(), 0);
        for (int f = 1; f <= 3; ++f) {
            p->Forward();
            QCOMPARE(p->CurrentFrame(), f);
            QCOMPARE(leftColour(p), frameColours[f]);
        }
        p->Forward(); // nothing after the last frame
        QCOMPARE(p->CurrentFrame(), 3);
        // Going back decodes again from the start, and must land on the very frame asked for.
        for (int f = 2; f >= 0; --f) {
            p->Back();
            QCOMPARE(p->CurrentFrame(), f);
            QCOMPARE(leftColour(p), frameColours[f]);
        }
        p->GotoFrame(2);
        QCOMPARE(leftColour(p), frameColours[2]);
        // A jump must not start the movie again: after six frames' time it still stands on the
        // same frame.
        QTest::qWait(60);
        QCOMPARE(p->CurrentFrame(), 2);
    }

    void framesPlayedThroughShowTheSame()
    {
        // Once played through, the frames come from what the player kept of them: every frame,
        // reached forwards, backwards or by a jump, looks as it did when it was decoded.
        auto* p = player(fast, true, true);
        QSignalSpy spy(p, &movie::ShockwaveFlash::frameChanged);
        showWindow();
        // Six changes are 1, 2, 3, 0, 1, 2, so the movie has been through all its frames and
        // started over.
        QTRY_VERIFY(spy.count() >= 6);
        p->Stop();
        const QPoint left(p->stageRect().left() + 4, p->stageRect().center().y());
        // The order covers a jump to the end, one to the start, steps forwards, a step back and a
        // jump back. Each time both the decoded image and the painted control are checked.
        for (const int f : {3, 0, 1, 2, 3, 2, 0}) {
            p->GotoFrame(f);
            QCOMPARE(p->CurrentFrame(), f);
            QCOMPARE(leftColour(p), frameColours[f]);
            testsupport::settle();
            QCOMPARE(p->grab().toImage().pixelColor(left), frameColours[f]);
        }
    }

    void showAll_data()
    {
        QTest::addColumn<QSize>("control");
        QTest::addColumn<QRect>("stageRect");
        // The stage is 4:3.
        QTest::newRow("wider") << QSize(200, 100) << QRect(33, 0, 133, 100);
        QTest::newRow("taller") << QSize(100, 200) << QRect(0, 62, 100, 75);
        QTest::newRow("same shape, larger") << QSize(80, 60) << QRect(0, 0, 80, 60);
        QTest::newRow("smaller than the stage") << QSize(20, 40) << QRect(0, 12, 20, 15);
    }
    void showAll()
    {
        QFETCH(QSize, control);
        QFETCH(QRect, stageRect);
        auto* p = player(fast, false, true, control);
        showWindow();
        QCOMPARE(p->size(), control);
        QCOMPARE(p->stageRect(), stageRect);
        const QImage shot = p->grab().toImage();
        const int midY = stageRect.center().y();
        const int midX = stageRect.center().x();
        // The frame fills the stage rectangle, its halves in place and unflipped.
        QCOMPARE(shot.pixelColor(stageRect.left() + 1, midY), frameColours[0]);
        QCOMPARE(shot.pixelColor(stageRect.right() - 1, midY), rightHalf);
        // A quarter of the way across lies in the left half, so its colour must reach from the top
        // row to the bottom row of the stage.
        QCOMPARE(shot.pixelColor(stageRect.left() + stageRect.width() / 4, stageRect.top() + 1), frameColours[0]);
        QCOMPARE(shot.pixelColor(stageRect.left() + stageRect.width() / 4, stageRect.bottom() - 1), frameColours[0]);
        // The rest of the control is in the movie's background colour.
        if (stageRect.left() > 0) {
            // Both strips are checked at their outer and inner edges. QRect::right() is the last
            // column inside the stage, 165 for the wide control, so the strip begins at 166.
            QCOMPARE(shot.pixelColor(0, midY), canvas);
            QCOMPARE(shot.pixelColor(stageRect.left() - 1, midY), canvas);
            QCOMPARE(shot.pixelColor(control.width() - 1, midY), canvas);
            QCOMPARE(shot.pixelColor(stageRect.right() + 1, midY), canvas);
        }
        if (stageRect.top() > 0) {
            QCOMPARE(shot.pixelColor(midX, 0), canvas);
            QCOMPARE(shot.pixelColor(midX, stageRect.top() - 1), canvas);
            QCOMPARE(shot.pixelColor(midX, control.height() - 1), canvas);
            QCOMPARE(shot.pixelColor(midX, stageRect.bottom() + 1), canvas);
        }
    }

    void rightClickMenu()
    {
        auto* p = player(fast, true, true);
        showWindow();
        QTRY_VERIFY(p->CurrentFrame() > 0);
        // Opens the menu and returns the entry with this text, or null if there is no menu or its
        // entries are not exactly the five expected in this order. The menu is left open, and the
        // caller has to close it.
        auto menuAction = [this, p](const QString& text) -> QAction* {
            rightClick(p);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return nullptr;
            QStringList texts;
            QAction* found = nullptr;
            for (QAction* a : menu->actions())
                if (!a->isSeparator()) {
                    texts << a->text();
                    if (a->text() == text)
                        found = a;
                }
            if (texts != QStringList{"Play", "Loop", "Rewind", "Forward", "Back"})
                return nullptr;
            return found;
        };
        auto choose = [&](const QString& text) {
            QAction* a = menuAction(text);
            if (!a)
                return false;
            // Read before the trigger, because the command may change the state of the entry. A
            // disabled entry does nothing when triggered, and the caller sees false.
            const bool enabled = a->isEnabled();
            a->trigger();
            // Triggering the action from code does not close the menu, and an open one would take
            // the next right click instead of the control.
            if (auto* menu = QApplication::activePopupWidget())
                menu->close();
            testsupport::settle();
            return enabled;
        };

        QAction* play = menuAction(QStringLiteral("Play"));
        QVERIFY(play);
        QVERIFY(play->isCheckable() && play->isChecked());
        QApplication::activePopupWidget()->close();

        QVERIFY(choose(QStringLiteral("Play"))); // a playing movie stops
        QVERIFY(!p->IsPlaying());
        QVERIFY(choose(QStringLiteral("Rewind")));
        QCOMPARE(p->CurrentFrame(), 0);
        QVERIFY(choose(QStringLiteral("Forward")));
        QVERIFY(choose(QStringLiteral("Forward")));
        QCOMPARE(p->CurrentFrame(), 2);
        QVERIFY(choose(QStringLiteral("Back")));
        QCOMPARE(p->CurrentFrame(), 1);
        QVERIFY(!p->IsPlaying());
        // Choosing Loop switches the setting over, and the player started with it on, so this
        // turns it off.
        QVERIFY(choose(QStringLiteral("Loop")));
        QVERIFY(!p->Loop());
        // The movie stands on frame 1 and plays on from there to the end.
        QVERIFY(choose(QStringLiteral("Play")));
        QVERIFY(p->IsPlaying());
        QTRY_VERIFY(!p->IsPlaying()); // loop now off: it stops at the end
        QCOMPARE(p->CurrentFrame(), 3);
    }

    void stillPictureOffersNoPlaying()
    {
        auto* p = player(still, false, true);
        showWindow();
        rightClick(p);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        int items = 0;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) {
                ++items;
                QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
            }
        // The count makes sure that the loop above really saw the entries, as an empty menu would
        // pass it.
        QCOMPARE(items, 5);
        menu->close();
    }
};

// The player is a widget and the menu a popup, so this test needs a full application object.
QTEST_MAIN(TestMovie)
#include "test_movie.moc"
