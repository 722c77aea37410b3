#pragma once
// The codes the on-screen keypad adds, key by key. The ML-TT conversion writes the codes that the
// keypad composes, so this table lives below both the keypad window and the conversion.
namespace keycodes {

inline constexpr int keyCount = 89;

// The ML-TT code that key `index` carries as its caption, or 0 for the picture keys, which have none.
int captionCode(int index);

// The code a picture key adds in place of a caption (85, 87, 88), or 0 for every other key.
int pictureCode(int index);

// The code key `index` adds: its caption's, or its picture's.
int addedCode(int index);

} // namespace keycodes
