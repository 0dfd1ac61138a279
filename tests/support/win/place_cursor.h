#pragma once

#include <windows.h>

// Puts the cursor at a screen point and waits until it stays there. Wine answers
// GetCursorPos from the last SetCursorPos for 100 ms and from the X pointer after that, and
// under load the X pointer can miss a warp made while a window is still being mapped; a test
// whose input is read more than 100 ms after the move would then see the old position.
inline void place_cursor(int x, int y) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        SetCursorPos(x, y);
        Sleep(150);
        POINT now{};
        if (GetCursorPos(&now) && now.x == x && now.y == y)
            return;
    }
}
