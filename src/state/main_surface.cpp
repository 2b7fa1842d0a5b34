/*
 * Keeps the main window's notice line and board counts behind a replaceable surface pointer, so
 * callers need not know the window. Notices are held in a list whose last entry is the one on
 * display; showing, clearing or dismissing edits the list and then redraws from it, so an older
 * notice reappears once the newer one goes. Showing, clearing and board counts move themselves to
 * the interface thread, while the dismiss functions work directly on the shared list and must be
 * called there.
 */
#include "state/main_surface.h"

#include "common/background.h"
#include "common/log.h"
#include "common/reset.h"
#include "state/program_state.h"

#include <QList>
#include <QStringList>

#include <utility>

MainTimerGlobals g_Timers;

namespace {
// Not owned here; while it is null, notices and counts are still recorded but nothing is drawn.
MainWindowSurface* g_surface = nullptr;
// The notices whose conditions still hold, oldest first.
struct HeldNotice {
    // The caller's key, or the text itself when no key was given, so such a notice is cleared by
    // passing its text.
    QString key;
    QString text;
    NoticeEnd end;
};
QList<HeldNotice> g_heldNotices;
const GlobalReset resetTimers("g_Timers", [] {
    g_Timers = MainTimerGlobals{};
    g_surface = nullptr;
    g_heldNotices.clear();
});

bool dropHeldNotice(const QString& key) {
    return g_heldNotices.removeIf([&key](const HeldNotice& n) { return n.key == key; }) > 0;
}

// With nothing held, the surface gets an empty string.
void showNewestNotice() {
    if (g_surface) g_surface->showNotice(g_heldNotices.isEmpty() ? QString() : g_heldNotices.last().text);
}
}  // namespace

MainWindowSurface* SetMainWindowSurface(MainWindowSurface* surface) {
    MainWindowSurface* before = g_surface;
    g_surface = surface;
    return before;
}

MainWindowSurface* MainSurface() { return g_surface; }

void ShowNotice(const QString& text, const QString& key, NoticeEnd end) {
    if (!OnInterfaceThread()) {
        ToInterfaceThread([text, key, end] { ShowNotice(text, key, end); });
        return;
    }
    const QString condition = key.isEmpty() ? text : key;
    // A condition that goes on is told once, however often its work meets it again.
    for (const HeldNotice& n : g_heldNotices) {
        if (n.key == condition && n.text == text && n.end == end) return;
    }
    WriteLog(text);
    // Dropping first keeps one entry per key, and a changed text moves to the end as the newest.
    dropHeldNotice(condition);
    g_heldNotices.append({condition, text, end});
    showNewestNotice();
}

void ClearNotice(const QString& key) {
    if (!OnInterfaceThread()) {
        ToInterfaceThread([key] { ClearNotice(key); });
        return;
    }
    // Taken before the drop, since removing the last entry makes another one last.
    const bool shownNow = !g_heldNotices.isEmpty() && g_heldNotices.last().key == key;
    if (!dropHeldNotice(key) || !shownNow) return;
    showNewestNotice();
}

void ClearNoticesStartingWith(const QString& keyPrefix) {
    if (!OnInterfaceThread()) {
        ToInterfaceThread([keyPrefix] { ClearNoticesStartingWith(keyPrefix); });
        return;
    }
    // Keys are collected first because ClearNotice removes entries from the list being walked.
    QStringList keys;
    for (const HeldNotice& n : g_heldNotices)
        if (n.key.startsWith(keyPrefix)) keys << n.key;
    for (const QString& key : keys) ClearNotice(key);
}

bool ShownNoticeDismissable() {
    return !g_heldNotices.isEmpty() && g_heldNotices.last().end == NoticeEnd::WhenDismissed;
}

bool DismissShownNotice() {
    if (!ShownNoticeDismissable()) return false;
    g_heldNotices.removeLast();
    showNewestNotice();
    return true;
}

bool DismissNotice(const QString& text) {
    for (qsizetype i = g_heldNotices.size() - 1; i >= 0; --i) {
        const HeldNotice& n = g_heldNotices.at(i);
        if (n.text != text || n.end != NoticeEnd::WhenDismissed) continue;
        // Decided before removeAt, which shifts the entries and leaves n dangling.
        const bool shownNow = i == g_heldNotices.size() - 1;
        g_heldNotices.removeAt(i);
        if (shownNow) showNewestNotice();
        return true;
    }
    return false;
}

QString OrdersNotice(const QString& what, const QStringList& orders) {
    return what + QLatin1Char('\n') + orders.join(QStringLiteral(", "));
}

QString NumbersNamed(const QStringList& numbers, int count) {
    constexpr qsizetype kNamed = 10;
    QStringList named;
    for (qsizetype i = 0; i < qMin(numbers.size(), kNamed); ++i) named << numbers.at(i) + QStringLiteral("번");
    if (named.isEmpty()) return QString();
    // A negative count means the list is complete: 12 numbers name 10 and leave 2, while 3 numbers
    // with count 15 leave 12.
    const qsizetype rest = (count < 0 ? numbers.size() : qsizetype(count)) - named.size();
    QString text = QStringLiteral(" (") + named.join(QStringLiteral(", "));
    if (rest > 0) text += QStringLiteral(" 외 ") + QString::number(rest) + QStringLiteral("건");
    return text + u')';
}

QString BoardCountCaption(int board, qint32 newCount, qint32 allCount) {
    return g_Shell.g_TopButton.at(board) + QStringLiteral(" (") + QString::number(newCount) + '/' +
           QString::number(allCount) + ')';
}

void ShowBoardCount(int board, qint32 newCount, qint32 allCount) {
    if (board < 0 || board > 3) return;
    if (!OnInterfaceThread()) {
        ToInterfaceThread([board, newCount, allCount] { ShowBoardCount(board, newCount, allCount); });
        return;
    }
    // Each board owns two neighbouring slots, new then all: board 3 uses 6 and 7.
    g_Timers.g_PollCounts[board * 2] = newCount;
    g_Timers.g_PollCounts[board * 2 + 1] = allCount;
    if (g_surface) g_surface->setBoardCount(board, BoardCountCaption(board, newCount, allCount), newCount != 0);
}
