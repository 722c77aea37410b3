/*
 * Answers where a key stands, which picture it shows and when Tab reaches it, from fixed tables of
 * key indexes. The form asks for place and picture as it makes each key, then walks laterTabOrder
 * to link them.
 */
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

// Column from 0.
constexpr int columnLeft(int column)
{
    return 240 + 840 * column;
}
// Wider than the column step, so neighbours overlap by 60 twips: column 0 ends at 1140 and column
// 1 starts at 1080.
constexpr int keyWidth = 900;

} // namespace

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
    // An index outside the grid gets an empty rectangle rather than an error.
    return {0, 0, 0, 0};
}

const QList<int>& laterTabOrder()
{
    // Built on the first call and kept, so the returned reference stays valid. The runs together
    // hold each index from 1 to 88 once; an index left out would be missing from the form's Tab
    // chain.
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
