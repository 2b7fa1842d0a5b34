#pragma once
#include <QPixmap>

// Pictures 16 and 17 of the command pictures: a board's service switch on and off.
QPixmap ServiceSwitchPicture(bool on);
