#pragma once
// The keypad's 89 keys: where each stands and what it writes.
#include "forms/forms.h"

#include <QList>
#include <QString>

namespace keypad {

inline constexpr int keyCount = 89;

// The ML-TT code that key `index` carries as its caption, or 0 for the picture keys, which have none.
int captionCode(int index);

// The code a picture key adds in place of a caption (85, 87, 88), or 0 for every other key.
int pictureCode(int index);

// The picture a key shows, or empty for the keys that show their caption.
QString keyPicture(int index);

// The key's place on the grid, in twips.
forms::Rect keyPlace(int index);

// The keys in the order Tab reaches them after "Create". Key 0 comes first of all, before the box.
const QList<int>& laterTabOrder();

} // namespace keypad
