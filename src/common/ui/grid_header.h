#pragma once
#include <QColor>

class Grid;

// The owner-drawn column headings of the list windows: pixel line after line a fixed
// shading, the heading text once, black and centred on one line.

// The colour of pixel line y (0 at the top) of a heading `height` lines high: three edge
// lines at the top, then a gradient one 19th of the way from (189, 206, 226) towards
// (229, 236, 244) per line (going on in the same steps on taller headings), three edge
// lines at the bottom; a later line replaces an earlier one at the same place.
QColor GradientHeaderLineColour(int y, int height);

// Gives the grid's column headings that painting.
void UseGradientHeader(Grid* grid);
