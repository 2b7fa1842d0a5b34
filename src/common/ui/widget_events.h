#pragma once
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

// A widget's own handler of a click, a double click or a key (its mouse and key event
// functions, and the signals they emit: clicked, doubleClicked, activated, ...) never waits.
// A wait there is a nested event loop under Qt's handler: whatever runs in that loop (a board
// switch, a logout) may delete the widget or its window, and Qt's handler then goes on with
// a deleted object. So what a click leads to is handed on: it runs from the event loop once
// the handler has returned.
//
//     connect(button, &QPushButton::clicked, this, HandedOn(this, [this] { save(); }));

// The application object of the program (and of the tests): it knows when an input event is
// being handled by a widget, and reports an event loop run inside such a handler. An input
// event that the window system delivers reaches the widget through its window, and Qt's code
// still uses the window after the widget's handler: the work handed on waits for the event loop.
class InterfaceApplication : public QApplication {
public:
    InterfaceApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* e) override;
};

// A press, click, key, wheel, touch or drop: what staff do to a widget.
bool IsInputEvent(QEvent::Type t);

// True while such an event is being handled, on the interface thread (never on a lane).
bool InWidgetEventHandler();

// Runs fn once the widget event under way has been handled (at once when none is): from the
// event loop, and only while context still exists.
void HandOn(QObject* context, std::function<void()> fn);

namespace widget_events_detail {
template <class F, class T, std::size_t... I>
constexpr bool invocableWith(std::index_sequence<I...>) {
    return std::is_invocable_v<F&, std::tuple_element_t<I, T>&...>;
}
// Calls f with as many of the signal's leading arguments as it takes, as a connection does.
template <std::size_t N, class F, class T>
void callFirst(F& f, T& args) {
    if constexpr (invocableWith<F, T>(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>) { f(std::get<I>(args)...); }(std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "the slot takes none of the signal's arguments");
        if constexpr (N > 0) callFirst<N - 1>(f, args);
    }
}
}  // namespace widget_events_detail

// A slot for a widget's event signal that hands its work on.
template <class F>
auto HandedOn(QObject* context, F f) {
    return [context, f = std::move(f)](auto... args) {
        HandOn(context, [f, values = std::make_tuple(args...)]() mutable {
            widget_events_detail::callFirst<sizeof...(args)>(f, values);
        });
    };
}

// The same for work that needs what the event was made on as it was then: atEvent runs while
// the event is handled, with the signal's arguments, and reads it (a grid's clicked row and
// the order it shows); the work is handed on with what it read. A reload applied before the
// work runs cannot change what staff clicked.
//
//     connect(view, &QTableView::clicked, this,
//             HandedOn(this, [this](const QModelIndex& i) { return keyOf(i); }, [this](const Key& k) { open(k); }));
template <class Read, class F>
auto HandedOn(QObject* context, Read atEvent, F f) {
    return [context, atEvent = std::move(atEvent), f = std::move(f)](auto... args) {
        HandOn(context, [f, read = atEvent(args...)]() mutable { f(read); });
    };
}

// Runs every piece of work handed on that has not run yet (the application does, once an input
// event sent straight to a widget has been handled).
void RunHandedOnWork();

// Where a wait inside a widget's event handler is reported (a nested event loop, a message
// box). By default it is written to the log; the tests fail on it. Gives the one before.
std::function<void(const QString&)> SetWaitInHandlerReport(std::function<void(const QString&)> report);
// Reports a wait about to start (a box, a dialog) when a widget's handler is under way.
void CheckNoWidgetEventHandler(const QString& what);
