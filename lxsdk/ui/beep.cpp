#include "lxsdk/ui/beep.h"

#include <utility>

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

beep_hook set_beep_hook(beep_hook hook) {
    return std::exchange(installed, hook);
}

} // namespace lxsdk::ui
