#pragma once
#include <QImage>

// The main window's shared list of button pictures (numbered from 1), drawn here rather
// than shipped: 1 the grey tile strip, 2 the blue tile strip (1 x 20 px each, shading from
// the edges to white in the middle), 10 the switch "ON" and 11 the switch "OFF" (75 x 30 px).
// Any other number gives a null image.
QImage ButtonListPicture(int number);

// The tile strip stretched over a tile of the given size.
QImage StretchedTileStrip(int number, int width, int height);
