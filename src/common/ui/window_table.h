#pragma once
#include "common/ui/child_form.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

// The windows that the main window opens from its top buttons and its status bar. Each
// area registers its own windows beside their code, so the main window knows indexes and
// names only, never the windows themselves.
struct WindowEntry {
    int index = -1;   // the top button 0-10 that opens it; -1 for a window opened by name
    QString name;     // looked up by name ("문자내역"); by default the window's object name
    QString title;    // shown as the current work ("[ 포 장 ]"); empty for none
    QColor colour;    // caption colour of its top button
    bool modal = false;
    bool board = false;  // one of the four order boards
    std::function<QWidget*()> open;    // the one window, made on first use
    std::function<QWidget*()> loaded;  // the window while it is loaded, else nullptr
    std::function<void()> unload;
};

void RegisterWindow(WindowEntry entry);
const WindowEntry* WindowAt(int index);
const WindowEntry* WindowNamed(const QString& name);
QList<const WindowEntry*> RegisteredWindows();

// Caption colours of the top buttons.
namespace TopButtonColour {
inline const QColor Board{23, 67, 155};
inline const QColor Setting{64, 64, 64};
}  // namespace TopButtonColour

// The entry of window class T with its open, loaded and unload steps.
template <class T>
WindowEntry WindowEntryFor(int index, const QString& name, const QString& title, const QColor& colour) {
    WindowEntry e;
    e.index = index;
    e.name = name;
    e.title = title;
    e.colour = colour;
    e.modal = std::is_base_of_v<ModalForm, T>;
    e.board = std::is_base_of_v<BoardForm, T>;
    e.open = [] { return static_cast<QWidget*>(Form<T>()); };
    e.loaded = []() -> QWidget* { return FormLoaded<T>() ? Form<T>() : nullptr; };
    e.unload = [] { UnloadForm<T>(); };
    return e;
}

// The main window's current-work caption (lbl현재작업), which a window opened from another
// window sets as the main window's own buttons do. The main window installs the handler.
void SetCurrentWorkHandler(std::function<void(const QString& title)> handler);
void ShowCurrentWork(const QString& title);

// The main window, for the dialogs that place themselves over it (none before it exists).
QWidget* MainWindowWidget();

// Registers from a static initialiser of the window's own file, under a name of its own (the
// unity build compiles several window files as one, where two registrations named alike clash):
//     const WindowRegistration kTakeoutWindow(WindowEntryFor<frm포장>(1, "frm포장", "[ 포 장 ]", TopButtonColour::Board));
struct WindowRegistration {
    explicit WindowRegistration(WindowEntry entry) { RegisterWindow(std::move(entry)); }
};
