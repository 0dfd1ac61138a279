#pragma once

#include <windows.h>

namespace lxsdk::ui {

// One BeginPaint of a window, ended exactly once when the session goes away, however the
// drawing that needed it ends.
class paint_session {
public:
    explicit paint_session(HWND window) : hwnd(window) { BeginPaint(hwnd, &paint); }
    ~paint_session() { EndPaint(hwnd, &paint); }
    paint_session(paint_session const&) = delete;
    paint_session& operator=(paint_session const&) = delete;

private:
    HWND hwnd;
    PAINTSTRUCT paint{};
};

} // namespace lxsdk::ui
