#pragma once

namespace lxsdk::ui {

// The system's default beep, sounded when the user's input cannot be taken as it is. Builds
// without a window system stay silent.
void default_beep();

// Replaces what default_beep does, so that tests can hear it; null restores the system's
// beep. Answers the hook installed before. User-interface thread only.
using beep_hook = void (*)();
beep_hook set_beep_hook(beep_hook hook);

namespace platform {
void beep();
} // namespace platform

} // namespace lxsdk::ui
