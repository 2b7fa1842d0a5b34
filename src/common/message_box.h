#pragma once
#include <QString>
#include <QStringList>

#include <functional>

// Every message and question box of the program goes through here, so that tests
// answer them and no modal box ever blocks a test or a background timer.
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

struct MsgRequest {
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    QString title;
};

class MessageBoxHandler {
public:
    virtual ~MessageBoxHandler() = default;
    virtual MsgResult show(const MsgRequest& request) = 0;
};

// The program's title, used when a box names none.
QString AppTitle();

MsgResult MsgBox(const QString& text, MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::Ok,
                 const QString& title = QString());

// Whether a box is shown on the interface thread now. Its wait lets through work handed on
// before it opened (a click taken in the same pass): such work that would open a window of its
// own over the box asks this first and is dropped, as a click on a window under the box is.
bool MessageBoxOpen();

// Installs a handler (nullptr restores the default, which writes the text to stderr
// and answers with the first button). Returns the handler that was installed before.
MessageBoxHandler* SetMessageBoxHandler(MessageBoxHandler* handler);

// Background work shows a failure once until its condition clears (the next success
// calls Clear), so a failing printer or folder does not raise a box every tick.
class OnceNotice {
public:
    // True when the box should be shown now.
    bool shouldShow(const QString& key);
    void clear(const QString& key);
    // Clears every key that begins with the prefix.
    void clearPrefix(const QString& prefix);
private:
    QStringList m_shown;
};

// Work that no user started (timers, pollers) marks itself for its duration, so that a
// failure met inside it is shown as a notice that blocks nothing, never as a modal box.
class BackgroundWork {
public:
    BackgroundWork();
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;
    static bool active();
};

// Where notices go: the main window shows them on its status bar. The default writes
// the text to stderr. Returns the handler installed before.
using NoticeHandler = std::function<void(const QString&)>;
NoticeHandler SetNoticeHandler(NoticeHandler handler);
void ShowUnloggedNotice(const QString& text);

// A failure shown as a box where someone is at work, as a notice from background work.
void ShowFailure(const QString& text, MsgIcon icon = MsgIcon::Critical);
