#include "movie/movie.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

namespace movie {

ShockwaveFlash::ShockwaveFlash(QWidget* container, const QString& name, forms::Rect r, const QString& movie,
                               bool playing, bool loopOn)
    : QWidget(container), player(movie), playOnShow(playing), loop(loopOn)
{
    setObjectName(name);
    forms::place(this, r);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    player.setCacheMode(QMovie::CacheNone);
    frames = player.frameCount();
    player.jumpToFrame(0);
    const QImage first = player.currentImage();
    stage = first.size();
    background = first.isNull() ? QColor(Qt::white) : first.pixelColor(0, 0);
    connect(&player, &QMovie::frameChanged, this, &ShockwaveFlash::frameShown);
}

int ShockwaveFlash::TotalFrames() const
{
    return frames;
}

double ShockwaveFlash::FrameRate() const
{
    const int delay = const_cast<QMovie&>(player).nextFrameDelay();
    return delay > 0 ? 1000.0 / delay : 0.0;
}

int ShockwaveFlash::CurrentFrame() const
{
    return player.currentFrameNumber();
}

bool ShockwaveFlash::IsPlaying() const
{
    return player.state() == QMovie::Running;
}

QRect ShockwaveFlash::stageRect() const
{
    if (stage.isEmpty())
        return rect();
    QSize scaled = stage.scaled(size(), Qt::KeepAspectRatio);
    QRect r(QPoint(), scaled);
    r.moveCenter(rect().center());
    return r;
}

void ShockwaveFlash::Play()
{
    if (player.state() == QMovie::Paused)
        player.setPaused(false);
    else if (player.state() == QMovie::NotRunning)
        player.start();
    started = true;
}

void ShockwaveFlash::Stop()
{
    if (player.state() == QMovie::Running)
        player.setPaused(true);
}

void ShockwaveFlash::Rewind()
{
    const bool wasPlaying = IsPlaying();
    player.stop();
    player.jumpToFrame(0);
    if (wasPlaying)
        player.start();
    update();
}

void ShockwaveFlash::Forward()
{
    Stop();
    player.jumpToNextFrame();
    update();
}

void ShockwaveFlash::Back()
{
    Stop();
    const int target = CurrentFrame() > 0 ? CurrentFrame() - 1 : 0;
    player.jumpToFrame(target);
    update();
}

void ShockwaveFlash::setLoop(bool on)
{
    loop = on;
}

void ShockwaveFlash::frameShown(int frame)
{
    // Without looping the movie stops on its last frame.
    if (!loop && frames > 0 && frame == frames - 1)
        player.setPaused(true);
    update();
}

void ShockwaveFlash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), background);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(stageRect(), player.currentImage());
}

void ShockwaveFlash::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (playOnShow && !started)
        Play();
}

void ShockwaveFlash::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu menu(this);
    QAction* play = menu.addAction(tr("Play"));
    play->setCheckable(true);
    play->setChecked(IsPlaying());
    QAction* loopAction = menu.addAction(tr("Loop"));
    loopAction->setCheckable(true);
    loopAction->setChecked(loop);
    menu.addSeparator();
    QAction* rewind = menu.addAction(tr("Rewind"));
    QAction* forward = menu.addAction(tr("Forward"));
    QAction* back = menu.addAction(tr("Back"));
    QAction* chosen = menu.exec(e->globalPos());
    if (chosen == play)
        IsPlaying() ? Stop() : Play();
    else if (chosen == loopAction)
        setLoop(!loop);
    else if (chosen == rewind)
        Rewind();
    else if (chosen == forward)
        Forward();
    else if (chosen == back)
        Back();
}

} // namespace movie
