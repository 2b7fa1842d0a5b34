#pragma once
#include <QPixmap>
#include <QSize>
#include <QString>

#include <QRect>

class ClickLabel;
class QLabel;
class QWidget;

// The picker's own pictures, drawn here: 1 a category button, 2 the selected category
// button, 3 an item without a picture file.
QPixmap PickerPicture(int number, const QSize& size);

// The skin picture's path when the file exists in the skin folder, else "" (plain styling).
QString PickerSkinFile(const QString& name);

// The item's picture from the menu picture folder, fitted to the label; picture 3 when the
// item number is not digits only or the file is missing or unreadable.
void ShowItemPicture(QLabel* label, const QString& itemNum);

// A label placed in its parent, and a label clicked like a button (centred caption).
QLabel* PickerLabel(QWidget* parent, const QRect& place, Qt::Alignment align);
ClickLabel* PickerClickLabel(QWidget* parent, const QRect& place, const QString& caption = QString());
