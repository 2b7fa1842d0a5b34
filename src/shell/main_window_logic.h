#pragma once
#include <QRect>
#include <QString>
#include <QStringList>

// The main window's decisions that need no window: the remembered-login rewrite at the
// exit, the geometry of the mini view and the order of a notice on the status line.

// The remembered login with the id and the password of this session in fields 3 and 4;
// the two switches keep their values, later fields are dropped, and a value of fewer
// than four fields becomes empty.
QString RememberedLoginAtExit(const QString& stored, const QString& id, const QString& password,
                              const QString& separator);

// The view a window of this width is in: mini below 100 pixels.
bool IsMiniView(const QRect& frame);

// Switching to the mini view: remembers the full view (section "SET": W, H, X, Y) and
// returns the mini view's place (MiniIconX, MiniIconY; by default where the window is).
QRect EnterMiniView(const QRect& fullFrame);
// Switching back: remembers the mini view's place and returns the full view as stored
// (1 024 x 768 at 0, 0 for what cannot be read).
QRect LeaveMiniView(const QRect& miniFrame);

constexpr int MiniViewWidth = 85;
constexpr int MiniViewHeight = 81;

// The newest program file on the download server the update itself uses.
QString NewestProgramDownloadURL();

// A notice as the status line's small field shows it. A failure told as "what failed: which
// printer and why" (a colon in its first line) puts its details first, so the printer that
// failed reads without the pointer over the field; any other notice stays as it is. When the
// notice names more than one of the store's printers (printerNames, the configured ones), a
// first line counts them: the first named, with its port where the notice gives one, and how
// many more ("주방(COM3) 외 1대"). A notice that names orders (OrdersNotice) says what happened
// on its first line and stays as it is, so what happened shows however many orders follow. The
// whole notice, in its own order, stays under the pointer, a click away and in the log.
QString StatusLineNotice(const QString& notice, const QStringList& printerNames = {});
