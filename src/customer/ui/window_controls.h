#pragma once
#include "common/ui/command_button.h"

#include <QObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Grid;
class QDialog;
class QLabel;
class QPushButton;
class QWidget;

// Pieces the customer windows share: the command-button routine (common/ui/command_button.h),
// Enter moving the focus, the wait box, and the way the list opens its answer dialog.

// Enter (Return or the keypad's) on a watched control moves the focus to the next control
// instead; the controls that pass Enter on (an answer box) are not watched.
class EnterMovesFocus : public QObject {
public:
    using QObject::QObject;
    void watch(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The two skinned customer dialogs (920 x 620, borderless): the base's caption hidden,
// centred on the main window and ten pixels lower, the window's background colour.
void PrepareSkinnedDialog(QDialog* dialog);
// The close mark lblTerminate at the window's top right corner (x: its left edge): a click
// closes the dialog.
QLabel* MakeCloseMark(QDialog* dialog, int x);
// Rounded corners and the skin's "0414.gif" as the background; without it the close mark
// gets a visible caption.
void ApplyDialogSkin(QDialog* dialog, QLabel* closeMark);

// The list grid of the message windows: the boards' gradient heading 25 pixels high, no rows,
// one whole row selected at a time, no editing, no horizontal scroll bar, 10-point text, rows
// 39 pixels high, a 25-pixel row-heading column, column 1 hidden (the record's number), the
// headings and widths of columns 1 on, centred read-only text but for the left-aligned column,
// and the program's grid colours.
void LayOutMessageList(Grid* grid, const QStringList& headings, const QList<int>& widths, int leftColumn);

// The wait box: a 100 x 100 box centred in the window holding a 64 x 64 picture of the skin's
// "0106.gif" (nothing when the file is missing); hidden.
QWidget* MakeWaitBox(QWidget* window);
// The skin file's path, or "" when it is missing.
QString SkinPicture(const QString& name);

// How the list shows its answer dialog modally; tests install a runner that drives the
// dialog and returns when it has closed. nullptr restores exec().
using DialogRunner = std::function<void(QDialog*)>;
void SetCustomerDialogRunner(DialogRunner runner);
void RunCustomerDialog(QDialog* dialog);
