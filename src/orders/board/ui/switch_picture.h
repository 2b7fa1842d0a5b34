#pragma once
#include <QPixmap>

// Pictures 16 and 17 of the command pictures: a board's service switch on and off.
QPixmap ServiceSwitchPicture(bool on);

class QLabel;
// Shows a board's switch on or off; its "picture" property names the picture for tests.
void ShowServiceSwitch(QLabel* button, bool on);
