#pragma once

// The screen's twips-per-pixel factors, recorded at start-up; the stored window places
// and picture sizes are in twips. Child windows are laid out for 1 022 x 654 pixels.
struct ScreenMetrics {
    int g_TwipsPerPixelX = 15;
    int g_TwipsPerPixelY = 15;
    int g_PicTwipsX = 15;
    int g_PicTwipsY = 15;
    int g_FormWidth = 1022 * 15;
    int g_FormHeight = 654 * 15;
};
extern ScreenMetrics g_Screen;
