#include "common/ui/window_table.h"

#include "common/reset.h"

#include <QApplication>

#include <memory>
#include <vector>

namespace {
// Filled from static initialisers; kept for the run (the windows themselves come and go).
std::vector<std::unique_ptr<WindowEntry>>& table() {
    static std::vector<std::unique_ptr<WindowEntry>> entries;
    return entries;
}
}  // namespace

void RegisterWindow(WindowEntry entry) { table().push_back(std::make_unique<WindowEntry>(std::move(entry))); }

const WindowEntry* WindowAt(int index) {
    if (index < 0) return nullptr;
    for (const auto& e : table())
        if (e->index == index) return e.get();
    return nullptr;
}

const WindowEntry* WindowNamed(const QString& name) {
    for (const auto& e : table())
        if (e->name == name) return e.get();
    return nullptr;
}

QList<const WindowEntry*> RegisteredWindows() {
    QList<const WindowEntry*> out;
    for (const auto& e : table()) out.append(e.get());
    return out;
}

namespace {
// Windows are unloaded (hidden at once, deleted in the event loop), never left over.
std::function<void(const QString&)> g_currentWork;
const GlobalReset resetWindowTable("windows", [] {
    for (const auto& e : table()) e->unload();
    g_currentWork = nullptr;
});
}  // namespace

void SetCurrentWorkHandler(std::function<void(const QString& title)> handler) { g_currentWork = std::move(handler); }

void ShowCurrentWork(const QString& title) {
    if (g_currentWork) g_currentWork(title);
}

QWidget* MainWindowWidget() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmMainMDI")) return w;
    return nullptr;
}
