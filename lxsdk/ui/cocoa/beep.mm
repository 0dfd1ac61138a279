#include "lxsdk/ui/beep.h"

#import <AppKit/AppKit.h>

namespace lxsdk::ui {

void platform::beep() {
    NSBeep();
}

} // namespace lxsdk::ui
