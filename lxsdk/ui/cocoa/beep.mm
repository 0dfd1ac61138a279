#import <AppKit/AppKit.h>

#include "lxsdk/ui/beep.h"

namespace lxsdk::ui {

void platform::beep() {
    NSBeep();
}

} // namespace lxsdk::ui
