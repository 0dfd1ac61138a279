#pragma once

#include <windows.h>

namespace lxsdk::ui {

// The clipboard is one resource for the whole session: whatever happens while it is open,
// it is closed again.
class clipboard_session {
public:
    clipboard_session() : open(OpenClipboard(nullptr) != FALSE) {}
    ~clipboard_session() {
        if (open)
            CloseClipboard();
    }
    clipboard_session(clipboard_session const&) = delete;
    clipboard_session& operator=(clipboard_session const&) = delete;
    explicit operator bool() const { return open; }

private:
    bool open;
};

} // namespace lxsdk::ui
