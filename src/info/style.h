#pragma once
#include "forms/forms.h"

namespace info {

// The three information windows look alike: sizable, a minimise box and no maximise box, in the
// taskbar, the program's icon, the button face behind them.
inline forms::WindowStyle sideWindow(const QString& caption, int clientWidth, int clientHeight)
{
    return {.caption = caption,
            .clientWidth = clientWidth,
            .clientHeight = clientHeight,
            .border = forms::Border::Sizable,
            .minButton = true,
            .maxButton = false,
            .showInTaskbar = true,
            .icon = QStringLiteral(":/app/icon.png"),
            .back = forms::buttonFace()};
}

} // namespace info
