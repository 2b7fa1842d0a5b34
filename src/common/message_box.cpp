/*
 * Decides whether a text becomes a modal box or a notice, and delivers it. MsgBox passes a request
 * to the installed handler, or to the stderr one, and counts it as open meanwhile; ShowFailure
 * chooses box or notice by the thread and its BackgroundWork depth. Both handlers sit in
 * function-local statics that the GlobalReset entries set back to none.
 */
#include "common/message_box.h"

#include "common/background.h"
#include "common/log.h"
#include "common/reset.h"

#include <QScopeGuard>
#include <QStringList>

#include <cstdio>

namespace {
class StderrHandler : public MessageBoxHandler {
public:
    MsgResult show(const MsgRequest& r) override {
        std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(r.title), qUtf8Printable(r.text));
        switch (r.buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel:
            return MsgResult::Yes;
        default:
            return MsgResult::Ok;
        }
    }
};

StderrHandler& defaultHandler() { static StderrHandler h; return h; }
// Not owned: whoever installs a handler keeps it alive until another one or nullptr replaces it.
MessageBoxHandler*& current() { static MessageBoxHandler* h = nullptr; return h; }
// Boxes shown on the interface thread now, one inside another's wait included.
int& openBoxes() { static int n = 0; return n; }
const GlobalReset resetMessageBox("message boxes", [] { current() = nullptr; });
}  // namespace

QString AppTitle() { return QStringLiteral("kvOrder"); }

MsgResult MsgBox(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title) {
    // A worker thread never opens a window: the text becomes a logged notice, and a
    // question is answered with its refusing button.
    if (!OnInterfaceThread()) {
        WriteLog(text);
        ShowUnloggedNotice(text);
        // YesNo and YesNoCancel both give No here, so a caller on a worker thread must cope with a
        // refusal nobody clicked.
        return buttons == MsgButtons::Ok ? MsgResult::Ok
               : buttons == MsgButtons::OkCancel ? MsgResult::Cancel
                                                 : MsgResult::No;
    }
    MsgRequest r{text, icon, buttons, title.isEmpty() ? AppTitle() : title};
    MessageBoxHandler* h = current();
    ++openBoxes();
    // Lowers the count even when the handler throws. A box opened during another's wait makes it
    // 2, and MessageBoxOpen stays true until both return.
    const auto shown = qScopeGuard([] { --openBoxes(); });
    return h ? h->show(r) : defaultHandler().show(r);
}

bool MessageBoxOpen() { return openBoxes() > 0; }

MessageBoxHandler* SetMessageBoxHandler(MessageBoxHandler* handler) {
    MessageBoxHandler* before = current();
    current() = handler;
    return before;
}

bool OnceNotice::shouldShow(const QString& key) {
    // Asking also records the key: the first call gives true, a second gives false, and after
    // clear the next gives true again.
    if (m_shown.contains(key)) return false;
    m_shown.append(key);
    return true;
}

void OnceNotice::clear(const QString& key) { m_shown.removeAll(key); }

void OnceNotice::clearPrefix(const QString& prefix) {
    m_shown.removeIf([&prefix](const QString& key) { return key.startsWith(prefix); });
}

namespace {
// Per thread: every job of a worker thread is background work whatever its depth.
int& backgroundDepth() {
    thread_local int depth = 0;
    return depth;
}
NoticeHandler& noticeHandler() {
    static NoticeHandler h;
    return h;
}
const GlobalReset g_noticeReset("notices", [] {
    noticeHandler() = nullptr;
    backgroundDepth() = 0;
});
}  // namespace

BackgroundWork::BackgroundWork() { ++backgroundDepth(); }
BackgroundWork::~BackgroundWork() { --backgroundDepth(); }
bool BackgroundWork::active() { return backgroundDepth() > 0 || !OnInterfaceThread(); }

NoticeHandler SetNoticeHandler(NoticeHandler handler) {
    NoticeHandler before = std::move(noticeHandler());
    noticeHandler() = std::move(handler);
    return before;
}

void ShowUnloggedNotice(const QString& text) {
    if (!OnInterfaceThread()) {
        // The closure keeps its own copy of the text, since the caller's string may be gone when
        // it runs.
        ToInterfaceThread([text] { ShowUnloggedNotice(text); });
        return;
    }
    if (noticeHandler()) noticeHandler()(text);
    else std::fprintf(stderr, "[notice] %s\n", qUtf8Printable(text));
}

void ShowFailure(const QString& text, MsgIcon icon) {
    // On a worker thread active() is true even at depth 0, so MsgBox and its log line are not
    // reached from there.
    if (BackgroundWork::active()) ShowUnloggedNotice(text);
    else MsgBox(text, icon);
}
