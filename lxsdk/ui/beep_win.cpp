#include <windows.h>

#include "lxsdk/ui/beep.h"

namespace lxsdk::ui {

void platform::beep() {
    MessageBeep(MB_OK);
}

} // namespace lxsdk::ui
