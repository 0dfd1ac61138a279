#include "lxsdk/ui/cocoa/native_popup_menu.h"

namespace lxsdk::ui {

int native_popup_menu::track(native_window const&, math::_vec2<int>, bool) {
    return -1;
}

} // namespace lxsdk::ui
