#pragma once
#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <Qt>

// The arithmetic behind the window effects, kept apart from the windows so it is tested
// without a display.

// Constant alpha (0-255) for a transparency in per cent: (100 - percent) / 100 * 255,
// halves to the even number. Out of 0-255 for a percent outside 0-100.
int TransparencyAlpha(int percent);

// The rounded region of a window: (0, 0)-(right, bottom) with corner ellipses `corner`
// pixels wide and high. right = width twips (rounded) / twips per pixel (truncated) + 1.
struct RoundRegion {
    int right = 0;
    int bottom = 0;
    int corner = 0;
};
RoundRegion FormRoundRegion(double widthTwips, double heightTwips, int twipsPerPixelX, int twipsPerPixelY,
                            double corner);

// Height of a combo box with its dropped-down list of `rows` rows.
int ComboListHeight(int rows, int itemHeight);

// The shade colour used when the caller passes 0 (black).
QColor DefaultShadeColour();
// `target` with `source` copied in at (x, y) and every pixel then ANDed with the shade colour.
QImage ShadeImage(const QImage& target, const QImage& source, int x, int y, const QColor& shade);

// One keystroke of the shell's key notation ("{TAB}", "~", "+{TAB}", "abc").
struct ShellKey {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
};
// The keystrokes of a key text; empty when the text is not valid key notation.
QList<ShellKey> ParseShellKeys(const QString& keys);

// The main-log lines of the window effects' error handlers.
QString FormRoundErrorLine(int erl, int eno, const QString& description);
QString ComboDisplayErrorLine(int erl, int eno, const QString& description);
