#pragma once
// The player of the movies stored with the windows: animated WebP images compiled into the
// program. The whole stage is always shown, scaled to the control with its proportions kept; the
// rest of the control takes the movie's background colour. Frames are decoded one at a time as
// they come due, and only the part of the stage a frame changes is painted again. Played through
// once, a movie is kept as the changes from frame to frame, so it plays on without decoding (a
// movie too long for that is decoded as it plays, one frame's memory at a time).
#include "forms/forms.h"

#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace movie {

class ShockwaveFlash : public QWidget {
    Q_OBJECT
public:
    // `movie` names a resource. With `playing` the movie starts when its window shows; without, it
    // stands on its first frame. With `loop` it starts again after its last frame, without end.
    ShockwaveFlash(QWidget* container, const QString& name, forms::Rect r, const QString& movie, bool playing,
                   bool loop);

    int TotalFrames() const { return frames; }
    double FrameRate() const { return rate; }    // frames a second
    int CurrentFrame() const { return current; } // from 0
    bool IsPlaying() const { return playing; }
    bool Loop() const { return loop; }
    QSize stageSize() const { return stage; }
    QColor backgroundColor() const { return background; }
    // Where the stage is drawn inside the control.
    QRect stageRect() const;
    // The frame on show, at the stage's size.
    QImage currentImage() const { return onBackground; }

    void Play();
    void Stop();
    // To the first frame, standing still there.
    void Rewind();
    // One frame on or back, standing still there.
    void Forward();
    void Back();
    void GotoFrame(int frame);
    void setLoop(bool on);

signals:
    void frameChanged(int frame);

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    bool restart();
    bool readNext();
    // Lays what the frames read since changed onto `onBackground` and has that part repainted.
    void compose();
    // Where onBackground now differs from `before`, its former `area`.
    QRect changedBetween(const QImage& before, const QRect& area) const;
    void keepChange(const QRect& area);
    // Shows `frame` from the kept changes.
    void replay(int frame);
    void repaintStage(const QRect& area);
    void display(int frame);
    void tick();
    void scheduleNext();

    QString source;
    QImageReader reader;
    QImage image;
    QImage onBackground; // `image` on the background, opaque: what is drawn, scaled as it is painted
    QRect part;          // of the stage, what the last frame read covers
    QRect changed;       // of the stage, what the frames read since the last compose() changed
    QSize stage;
    QColor background = Qt::white;
    int frames = 0;
    int current = 0;
    int decoded = -1;  // the frame the reader last gave
    int composed = -1; // the frame last laid onto onBackground
    struct Change {
        QRect area; // of the stage
        QImage pixels;
    };
    std::vector<Change> kept; // from the first frame on, each frame's change from the one before
    qsizetype keptBytes = 0;
    bool keeping = true; // false once the movie proved too long to keep
    double rate = 12;
    bool playOnShow;
    bool loop;
    bool playing = false;
    bool shown = false;
    QTimer timer;
    QElapsedTimer clock;
    qint64 ticks = 0; // frames shown since `clock` started
};

} // namespace movie
