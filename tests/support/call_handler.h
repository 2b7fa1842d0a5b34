#pragma once
// A window's handler called through a pointer to it, as the detail windows' command tables do.
//
// The window is passed in, so the call's object is a plain parameter. Written in place as
// `(dialog->*command)()` with `dialog` a fixture's member, GCC 12 under -fsanitize=undefined
// evaluates the object (the fixture's `this`, checked for its type) only in the branch taken
// for a virtual handler; a call of a non-virtual one then reads the fixture from whatever a
// register held before (a string of the case table, in the sanitized test_orders).
template <class Window, class Handler>
void CallHandler(Window* window, Handler handler) {
    (window->*handler)();
}
