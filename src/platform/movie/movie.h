#pragma once
// The player of the movies stored with the windows (animated images compiled into the program).
// The whole stage is always shown, scaled to the control with its proportions kept; the rest of
// the control takes the movie's background colour.
#include "forms/forms.h"

#include <QMovie>
#include <QWidget>

namespace movie {

class ShockwaveFlash : public QWidget {
    Q_OBJECT
public:
    // `movie` names a resource. With `playing` off the movie stands on its first frame.
    ShockwaveFlash(QWidget* container, const QString& name, forms::Rect r, const QString& movie, bool playing,
                   bool loop);

    int TotalFrames() const;
    double FrameRate() const;       // frames a second
    int CurrentFrame() const;       // from 0
    bool IsPlaying() const;
    bool Loop() const { return loop; }
    QSize stageSize() const { return stage; }
    QColor backgroundColor() const { return background; }
    // Where the stage is drawn inside the control.
    QRect stageRect() const;

    void Play();
    void Stop();
    void Rewind();
    void Forward();
    void Back();
    void setLoop(bool on);

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void frameShown(int frame);
    QMovie player;
    QSize stage;
    QColor background;
    int frames = 0;
    bool playOnShow;
    bool loop;
    bool started = false;
};

} // namespace movie
