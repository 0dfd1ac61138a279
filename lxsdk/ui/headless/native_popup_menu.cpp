/*
 * Answers each tracked menu through one process-wide function pointer, called anew on every track
 * and replaced by a plain swap.
 */
#include "lxsdk/ui/headless/native_popup_menu.h"

#include <utility>

namespace lxsdk::ui {

namespace {
stand_in::menu_chooser chooser = nullptr;
} // namespace

int native_popup_menu::track(native_window const&, math::_vec2<int>, bool) {
    return chooser ? chooser() : -1;
}

stand_in::menu_chooser stand_in::set_menu_chooser(menu_chooser c) {
    return std::exchange(chooser, c);
}

} // namespace lxsdk::ui
