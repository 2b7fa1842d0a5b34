#include "common/grid_style.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace gradient_heading_test {

// The colour of each pixel row of a settings-page heading cell `height` lines high.
std::vector<QColor> rows(int height) {
    std::vector<QColor> out;
    for (int y = 0; y < height; ++y) out.push_back(HeaderLineColour(GridHeaderPaint::SettingsGradient, y, height));
    return out;
}

TEST(GradientHeading, TwentyFiveAndTwentyPixelCells) {
    for (int h : {25, 20}) {
        const std::vector<QColor> r = rows(h);
        EXPECT_EQ(r[0], QColor(246, 247, 251)) << h;
        EXPECT_EQ(r[1], QColor(209, 218, 233)) << h;
        EXPECT_EQ(r[2], QColor(191, 208, 227)) << h;  // the first gradient line covers the third line
        // The last visible gradient line: i = h - 4 at h - 3; then the bottom lines.
        const int i = h - 4;
        const auto step = [i](int a, int b) { return int(std::lround(a + double(i) * (b - a) / 19.0)); };
        EXPECT_EQ(r[h - 3], QColor(step(189, 229), step(206, 236), step(226, 244))) << h;
        EXPECT_EQ(r[h - 2], QColor(239, 244, 250)) << h;
        EXPECT_EQ(r[h - 1], QColor(205, 217, 231)) << h;
        EXPECT_EQ(r.size(), size_t(h));  // the third bottom line lies outside the cell
    }
    // With 25 pixels the gradient shows down to T+22.
    EXPECT_EQ(rows(25)[22], QColor(233, 239, 246));
}

}  // namespace gradient_heading_test
