#pragma once

#include <windows.h>

// Handles every message waiting for this thread, as a message loop would, and returns once
// none is left.
inline void pump_messages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
