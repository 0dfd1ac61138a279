#pragma once

#include "lxsdk/base/string_view.h"
#include "lxsdk/math/vec2.h"

namespace lxsdk::ui {

class native_window;

// Builds without a window system have no menus to show: items are accepted and forgotten,
// and every menu is dismissed at once.
class native_popup_menu {
public:
    void add_item(unsigned, int, utils::string_view) {}
    void add_separator(unsigned, int) {}
    void enable_item(int, bool) {}
    void check_item(int, bool) {}
    int track(native_window const&, math::_vec2<int>, bool) { return -1; }
};

} // namespace lxsdk::ui
