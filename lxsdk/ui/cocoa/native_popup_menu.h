#pragma once

#include "lxsdk/base/string_view.h"
#include "lxsdk/math/vec2.h"

namespace lxsdk::ui {

class native_window;

// The toolkit's windows show no context menus here: items are accepted and forgotten, and
// every menu is dismissed at once.
class native_popup_menu {
public:
    void add_item(unsigned, int, utils::string_view) {}
    void add_separator(unsigned, int) {}
    void enable_item(int, bool) {}
    void check_item(int, bool) {}
    // -1: dismissed.
    int track(native_window const& window, math::_vec2<int> position, bool screen);
};

} // namespace lxsdk::ui
