#include "lxsdk/ui/beep.h"

#include <windows.h>

namespace lxsdk::ui {

void platform::beep() {
    MessageBeep(MB_OK);
}

} // namespace lxsdk::ui
