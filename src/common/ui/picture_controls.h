#pragma once
#include "common/pictures.h"

class QLabel;

// Put an image file into an image control or picture box (a QLabel), drawn on white.
// On failure the control keeps the picture it had and the error comes back to the caller.

// Stretched to the control's size given in twips (our widgets are laid out in pixels, so
// this is the control's size times the twips per pixel, converted back).
PictureError LoadPictureGdipFitTwips(const QString& path, QLabel* control);
// At the image's own size.
PictureError LoadPictureGdip(const QString& path, QLabel* control);
// Stretched to the control's width and height in pixels.
PictureError LoadPictureGdipFit(const QString& path, QLabel* control);
// Stretched to the box when fit is set, else at the image's own size.
PictureError LoadPictureGdipBox(const QString& path, QLabel* box, bool fit);
