#pragma once
#include <QColor>
#include <QPointer>
#include <QString>

class QComboBox;
class QLabel;
class QWidget;

// Window-system effects of the borderless, skinned windows, done with Qt's own means:
// the topmost band, rounded regions (setMask), transparency (setWindowOpacity), a shade
// painted from a grab of our own window, keystrokes to the focused widget and the number
// of rows a combo box drops down.

// Puts the window into (or takes it out of) the band of windows above all others without
// activating it. True when there was a window to change.
bool SetTopMost(QWidget* window);
bool SetNoTopMost(QWidget* window);

// Cuts the window to a rectangle with rounded corners, `corner` pixels wide and high.
// A failure writes one line on the main log and leaves the window's shape as it was.
void FormRound(QWidget* window, double corner);

// Makes the window `percent` per cent transparent (0 opaque again, 100 invisible but in
// place). Result 0 applied, 1 out of range and nothing changed, 2 an error occurred.
int SetTransparency(QWidget* window, int percent);

// Paints into the box a copy of the window under it, ANDed with the shade colour, and shows
// the box: the shade behind a modal dialog. A shade of 0 (black) means the default grey,
// which is written back. x, y: where the copy goes in the box (some windows pass y = -72).
void ShowShadow(QLabel* box, QColor& shade, int x = 0, int y = 0);

// The darkened backdrop over a whole window while a dialog opened from it is up; it goes
// when the scope ends (or with the window).
class ShadowBackdrop {
public:
    explicit ShadowBackdrop(QWidget* over);
    ~ShadowBackdrop();
    ShadowBackdrop(const ShadowBackdrop&) = delete;
    ShadowBackdrop& operator=(const ShadowBackdrop&) = delete;

private:
    QPointer<QLabel> m_box;
};

// Sends keystrokes in the shell's key notation ("{TAB}") to the focused widget; with wait the
// keys are handled before the call returns, else they are posted. Nothing focused or a key
// text that cannot be read: nothing happens.
void SendKeysShell(const QString& keys, bool wait = false);

// Lets the combo box drop down `rows` rows. Its place and width stay. Each failing step
// writes one line on the main log and the next step runs.
void ComboDisplayNo2(QWidget* form, QComboBox* combo, int rows);

// Shows a window's wait sign in front of everything and lets it paint, or hides it.
void ShowWaitSign(QWidget* sign, bool on);
