#include "lxsdk/ui/beep.h"

namespace lxsdk::ui {

namespace {
beep_hook installed = nullptr;
} // namespace

void default_beep() {
    if (installed)
        installed();
    else
        platform::beep();
}

void set_beep_hook(beep_hook hook) {
    installed = hook;
}

} // namespace lxsdk::ui
