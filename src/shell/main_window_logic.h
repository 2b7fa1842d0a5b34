#pragma once
#include <QRect>
#include <QString>

// The main window's decisions that need no window: the remembered-login rewrite at the
// exit and the geometry of the mini view.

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
