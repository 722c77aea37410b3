#pragma once
// The keypad's 89 keys: where each stands and what it writes.
#include "core/keycodes.h"
#include "forms/forms.h"

#include <QList>
#include <QString>

namespace keypad {

using keycodes::captionCode;
using keycodes::keyCount;
using keycodes::pictureCode;

// The picture a key shows, or empty for the keys that show their caption.
QString keyPicture(int index);

// The key's place on the grid, in twips.
forms::Rect keyPlace(int index);

// The keys in the order Tab reaches them after "Create". Key 0 comes first of all, before the box.
const QList<int>& laterTabOrder();

} // namespace keypad
