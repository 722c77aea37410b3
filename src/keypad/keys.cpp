#include "keypad/keys.h"

#include <array>

namespace keypad {

namespace {

// Ten rows of up to eleven keys; -1 marks an empty cell.
struct Row {
    int top, height;
    std::array<int, 11> keys;
};

constexpr std::array<Row, 10> grid{{
    {120, 315, {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 11}},
    {480, 315, {10, 9, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
    {840, 315, {22, 23, 24, 25, 58, 54, 46, 51, 52, 53, 26}},
    {1200, 315, {27, 28, 30, 33, 34, 35, 36, 37, 31, 32, 29}},
    {1560, 315, {65, 64, 63, 62, 87, -1, -1, -1, -1, -1, -1}},
    {2280, 350, {38, 39, 40, 41, 42, 43, 44, 45, 55, 47, 48}},
    {2640, 350, {49, 50, 60, -1, -1, -1, -1, -1, -1, -1, -1}},
    {3240, 400, {56, 57, 59, 78, 77, 76, 75, 74, 73, 72, 71}},
    {3720, 400, {70, 69, 68, 67, 66, 83, 82, 88, 81, 80, 79}},
    {4200, 400, {84, 61, 85, 86, -1, -1, -1, -1, -1, -1, -1}},
}};

constexpr int columnLeft(int column) { return 240 + 840 * column; } // column from 0
constexpr int keyWidth = 900;

// Caption codes by key index; 0 for the picture keys.
constexpr std::array<int, keyCount> captions{
    0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, // 0-9
    0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x54, // 10-19
    0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x61, 0x62, 0x63, 0x64, // 20-29
    0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, // 30-39
    0x6F, 0x70, 0x71, 0x73, 0x74, 0x75, 0x5D, 0x77, 0x78, 0x79, // 40-49
    0x7A, 0x5E, 0x5F, 0x60, 0x5C, 0x76, 0xDA, 0xA3, 0x5B, 0xA1, // 50-59
    0x7B, 0xAA, 0xC2, 0xC0, 0xB3, 0xC4, 0xBC, 0xB4, 0xAD, 0xA9, // 60-69
    0xA6, 0xD8, 0xBD, 0xAE, 0xA7, 0xB8, 0xAF, 0xAE, 0xA8, 0xE4, // 70-79
    0xC5, 0xC6, 0xC3, 0xBF, 0xE2, 0, 0xAB, 0, 0,                // 80-88
};

} // namespace

int captionCode(int index)
{
    return index >= 0 && index < keyCount ? captions[index] : 0;
}

int pictureCode(int index)
{
    switch (index) {
    case 85: return 0xB5; // ന്ദ
    case 87: return 0xAC; // ൺ
    case 88: return 0xB6; // ന്ന
    default: return 0;
    }
}

QString keyPicture(int index)
{
    // Key 86 has a picture of its own too, but as a standard-style key it never draws it.
    if (pictureCode(index) == 0)
        return {};
    return QStringLiteral(":/frmlanguage/key%1.png").arg(index);
}

forms::Rect keyPlace(int index)
{
    for (const Row& row : grid)
        for (int c = 0; c < int(row.keys.size()); ++c)
            if (row.keys[c] == index)
                return {columnLeft(c), row.top, keyWidth, row.height};
    return {0, 0, 0, 0};
}

const QList<int>& laterTabOrder()
{
    static const QList<int> order = [] {
        QList<int> o;
        auto run = [&o](int from, int to) {
            for (int i = from; i <= to; ++i)
                o << i;
        };
        run(1, 45);
        run(47, 50);
        o << 46;
        run(51, 58);
        o << 60 << 59;
        run(62, 84);
        o << 61;
        run(85, 88);
        return o;
    }();
    return order;
}

} // namespace keypad
