#include "lxsdk/ui/beep.h"

namespace lxsdk::ui {

// Builds without a window system have no sound to make.
void platform::beep() {}

} // namespace lxsdk::ui
