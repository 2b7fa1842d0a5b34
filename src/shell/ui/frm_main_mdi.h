#pragma once
#include <QMainWindow>

#include <array>

class QLabel;
class QPushButton;
class QWidget;

// The program's frame window. This holds what the login writes: the status-bar labels
// and the enabled states of the top buttons; the boards, timers and commands join it.
class frmMainMDI : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMainMDI(QWidget* parent = nullptr);

    bool m_FirstActivated = false;

    QWidget* BG[2] = {nullptr, nullptr};  // top bar, button bar
    QWidget* botStatus = nullptr;         // status bar

    QLabel* lbl상호 = nullptr;      // store name
    QLabel* lbl로그아웃 = nullptr;  // login / logout
    QLabel* lbl현재작업 = nullptr;  // title of the window last opened from the button bar (never shown)
    QLabel* lbl버전 = nullptr;
    std::array<QLabel*, 3> lbl남은문자{};  // message-credit counts
    // 0-3 open the boards (reservation, takeout, waiting list, delivery).
    std::array<QPushButton*, 11> TopCMD{};
};

// The one main window, loaded (not shown) on first use.
frmMainMDI* MainMDI();
// True when the main window is loaded.
bool MainMDILoaded();
// Unloads it (logout and exit unload it; tests start from a fresh one).
void UnloadMainMDI();
