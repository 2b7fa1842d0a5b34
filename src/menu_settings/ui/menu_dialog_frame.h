#pragma once
#include <QString>

class ClickLabel;
class PanelButton;
class QDialog;
class QLabel;
class QWidget;

// What the option groups and recommended menus dialogs share: a borderless window of a fixed
// size centred over the main window (lowered by `lower` pixels), its background picture from
// the skin folder when there is one, the close area at the top right corner, the wait panel
// and the blue command buttons with their press look.
void PrepareMenuDialog(QDialog* dialog, int width, int height, int lower, const QString& background);
// A click closes the dialog as a close that did not apply anything (reject).
ClickLabel* MakeMenuDialogClose(QDialog* dialog, int x, int width, int height);
// The wait panel, centred and hidden; with the skin's "0106.gif" when it exists.
QLabel* MakeMenuDialogWait(QDialog* dialog);
void ShowMenuDialogWait(QLabel* wait);
// White text on blue, a 3-pixel blue frame and curved corners; blue on white while pressed.
PanelButton* MakeMenuDialogButton(int index, const QString& caption, QWidget* parent);
