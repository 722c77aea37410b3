#include "movie/movie.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace movie {
namespace {

// A movie without a rate of its own (a still image) runs at the player's usual 12 frames a second.
constexpr double defaultRate = 12;

// WebP keeps frame durations in whole milliseconds, so 12 frames a second is stored as 83 ms: a
// whole rate that rounds to the stored duration is taken to be the rate meant.
double rateOf(int durationMs)
{
    if (durationMs <= 0)
        return defaultRate;
    const int whole = qRound(1000.0 / durationMs);
    if (whole > 0 && qRound(1000.0 / whole) == durationMs)
        return whole;
    return 1000.0 / durationMs;
}

QColor opaque(QColor c)
{
    c.setAlpha(255);
    return c;
}

// The most a movie's kept frames may take, as the parts of the stage each changes; the main window's
// animation needs about 21 MB.
constexpr qsizetype KeptBytes = 32 << 20;

} // namespace

ShockwaveFlash::ShockwaveFlash(QWidget* container, const QString& name, forms::Rect r, const QString& movie,
                               bool playing, bool loopOn)
    : QWidget(container), source(movie), playOnShow(playing), loop(loopOn)
{
    setObjectName(name);
    forms::place(this, r);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &ShockwaveFlash::tick);

    if (restart() && readNext()) {
        frames = std::max(1, reader.imageCount());
        stage = reader.size().isValid() ? reader.size() : image.size();
        // The delay after the first frame is the one every frame has.
        rate = rateOf(reader.nextImageDelay());
        // An animation names its canvas colour; a still image has none, so its corner stands in.
        const QColor canvas = reader.backgroundColor();
        background = opaque(canvas.isValid() ? canvas : image.pixelColor(0, 0));
        compose();
    }
}

bool ShockwaveFlash::restart()
{
    reader.setFileName(source);
    decoded = -1;
    composed = -1;
    part = QRect();
    return reader.canRead();
}

bool ShockwaveFlash::readNext()
{
    QImage next;
    if (!reader.read(&next))
        return false;
    image = std::move(next);
    ++decoded;
    // A frame after the first covers only part of the stage. The part of the frame before may be
    // cleared as this one is laid down, so it counts as changed too.
    const QRect previous = part;
    part = decoded == 0 || !reader.currentImageRect().isValid() ? image.rect() : reader.currentImageRect();
    changed |= part | previous;
    return true;
}

void ShockwaveFlash::compose()
{
    if (image.isNull())
        return;
    QRect area = changed & image.rect();
    changed = QRect();
    if (onBackground.size() != image.size()) {
        onBackground = QImage(image.size(), QImage::Format_RGB32);
        area = image.rect();
    }
    // Kept only when the frame follows the one last laid down, so that it is that frame's change; a
    // still picture has nothing to keep.
    const bool keep = keeping && frames > 1 && decoded == int(kept.size()) && decoded == composed + 1;
    composed = decoded;
    if (area.isEmpty() && !keep)
        return;
    const QImage before = keep && decoded > 0 ? onBackground.copy(area) : QImage();
    QPainter p(&onBackground);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(area, background);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(area.topLeft(), image, area);
    p.end();
    if (keep)
        keepChange(decoded == 0 ? image.rect() : changedBetween(before, area));
    repaintStage(area);
}

QRect ShockwaveFlash::changedBetween(const QImage& before, const QRect& area) const
{
    int left = area.right() + 1, right = area.left() - 1, top = area.bottom() + 1, bottom = area.top() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* was = reinterpret_cast<const quint32*>(before.constScanLine(y - area.top()));
        const auto* now = reinterpret_cast<const quint32*>(onBackground.constScanLine(y)) + area.left();
        if (std::equal(was, was + area.width(), now))
            continue;
        top = std::min(top, y);
        bottom = y;
        int first = 0, last = area.width() - 1;
        while (was[first] == now[first])
            ++first;
        while (was[last] == now[last])
            --last;
        left = std::min(left, area.left() + first);
        right = std::max(right, area.left() + last);
    }
    return right < left ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

void ShockwaveFlash::keepChange(const QRect& area)
{
    Change change{area, area.isEmpty() ? QImage() : onBackground.copy(area)};
    keptBytes += change.pixels.sizeInBytes();
    if (keptBytes > KeptBytes) {
        // Too long a movie to keep: it is decoded as it plays, frame after frame.
        keeping = false;
        kept = {};
        return;
    }
    kept.push_back(std::move(change));
}

void ShockwaveFlash::replay(int frame)
{
    // Each kept change turns a frame into the next: an earlier frame is reached again from the first.
    QRect area;
    QPainter p(&onBackground);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int k = frame > current ? current + 1 : 0; k <= frame; ++k) {
        const Change& change = kept[size_t(k)];
        if (!change.area.isEmpty())
            p.drawImage(change.area.topLeft(), change.pixels);
        area |= change.area;
    }
    p.end();
    repaintStage(area);
}

void ShockwaveFlash::repaintStage(const QRect& area)
{
    // On screen, smoothing spreads a stage pixel into its neighbours.
    const QRect target = stageRect();
    const qreal sx = qreal(target.width()) / onBackground.width(), sy = qreal(target.height()) / onBackground.height();
    update(QRectF(target.x() + area.x() * sx, target.y() + area.y() * sy, area.width() * sx, area.height() * sy)
               .toAlignedRect()
               .adjusted(-2, -2, 2, 2));
}

QRect ShockwaveFlash::stageRect() const
{
    if (stage.isEmpty())
        return rect();
    const QSize fitted = stage.scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void ShockwaveFlash::display(int frame)
{
    frame = std::clamp(frame, 0, std::max(0, frames - 1));
    const bool allKept = keeping && int(kept.size()) == frames;
    if (frame == current && (allKept || frame == decoded))
        return;
    if (allKept) {
        replay(frame);
        current = frame;
        emit frameChanged(current);
        return;
    }
    // The decoder only goes forwards: an earlier frame means starting again from the first.
    if (frame < decoded && !restart())
        return;
    while (decoded < frame) {
        if (!readNext()) {
            // A movie that ends early is as long as the frames it has.
            frames = std::max(1, decoded + 1);
            frame = std::max(0, decoded);
            break;
        }
    }
    current = frame;
    compose();
    emit frameChanged(current);
}

void ShockwaveFlash::GotoFrame(int frame)
{
    display(frame);
}

void ShockwaveFlash::Play()
{
    if (playing)
        return;
    // Played again after it stopped on its last frame, a movie starts from the beginning.
    if (!loop && current == frames - 1 && frames > 1)
        display(0);
    playing = true;
    clock.start();
    ticks = 0;
    scheduleNext();
}

void ShockwaveFlash::Stop()
{
    playing = false;
    timer.stop();
}

void ShockwaveFlash::Rewind()
{
    Stop();
    display(0);
}

void ShockwaveFlash::Forward()
{
    Stop();
    if (current + 1 < frames)
        display(current + 1);
}

void ShockwaveFlash::Back()
{
    Stop();
    if (current > 0)
        display(current - 1);
}

void ShockwaveFlash::setLoop(bool on)
{
    loop = on;
}

void ShockwaveFlash::scheduleNext()
{
    // A single frame has nothing to move on to.
    if (frames <= 1)
        return;
    // Frames come due on a fixed beat from the start, so the movie keeps its rate over a long run.
    const double period = 1000.0 / rate;
    qint64 wait = qint64((ticks + 1) * period) - clock.elapsed();
    if (wait < -period) {
        // Held up (a busy window): carry on from here instead of rushing through the frames missed.
        clock.start();
        ticks = 0;
        wait = qint64(period);
    }
    timer.start(int(std::max<qint64>(0, wait)));
}

void ShockwaveFlash::tick()
{
    if (!playing)
        return;
    ++ticks;
    if (current + 1 >= frames) {
        if (!loop) {
            // Without looping the movie stands on its last frame.
            playing = false;
            return;
        }
        display(0);
    } else {
        display(current + 1);
    }
    scheduleNext();
}

void ShockwaveFlash::paintEvent(QPaintEvent*)
{
    // Painted only where a frame changed: the painter keeps to the region asked for.
    QPainter p(this);
    const QRect target = stageRect();
    for (const QRect& margin : QRegion(rect()).subtracted(onBackground.isNull() ? QRegion() : QRegion(target)))
        p.fillRect(margin, background);
    if (onBackground.isNull() || target.isEmpty())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, onBackground);
}

void ShockwaveFlash::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!shown) {
        shown = true;
        if (playOnShow)
            Play();
    }
}

void ShockwaveFlash::contextMenuEvent(QContextMenuEvent* e)
{
    // The menu stays up on its own, so the movie plays on behind it.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool animated = frames > 1;
    QAction* play = menu->addAction(tr("Play"), this, [this] { playing ? Stop() : Play(); });
    play->setCheckable(true);
    play->setChecked(playing);
    QAction* looping = menu->addAction(tr("Loop"), this, [this] { setLoop(!loop); });
    looping->setCheckable(true);
    looping->setChecked(loop);
    menu->addSeparator();
    QAction* rewind = menu->addAction(tr("Rewind"), this, &ShockwaveFlash::Rewind);
    QAction* forward = menu->addAction(tr("Forward"), this, &ShockwaveFlash::Forward);
    QAction* back = menu->addAction(tr("Back"), this, &ShockwaveFlash::Back);
    for (QAction* a : {play, looping, rewind, forward, back})
        a->setEnabled(animated);
    menu->popup(e->globalPos());
    e->accept();
}

} // namespace movie
