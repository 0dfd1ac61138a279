#pragma once

#include <windows.h>

// Presses or releases a key through the system's input queue, as the keyboard would, so that
// the system's key state sees it as held. The right-hand Alt and Control keys are sent as
// extended keys: without the flag the system takes them for the left-hand ones.
inline void hold(WORD virtual_key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtual_key;
    input.ki.dwFlags =
        (down ? 0u : DWORD{KEYEVENTF_KEYUP}) |
        (virtual_key == VK_RMENU || virtual_key == VK_RCONTROL ? DWORD{KEYEVENTF_EXTENDEDKEY} : 0u);
    SendInput(1, &input, sizeof(input));
}
