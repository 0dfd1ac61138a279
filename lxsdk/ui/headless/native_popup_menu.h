#pragma once

#include "lxsdk/base/string_view.h"
#include "lxsdk/math/vec2.h"

namespace lxsdk::ui {

class native_window;

// Builds without a window system have no menus to show: items are accepted and forgotten,
// and every menu is dismissed at once unless a test chooses the answer.
class native_popup_menu {
public:
    void add_item(unsigned, int, utils::string_view) {}
    void add_separator(unsigned, int) {}
    void enable_item(int, bool) {}
    void check_item(int, bool) {}
    int track(native_window const&, math::_vec2<int>, bool);
};

namespace stand_in {

// What a tracked menu answers: the chooser's result, called while the menu would be up, or
// -1 (dismissed) without one. Like every test hook of the toolkit, the setter answers the
// chooser it replaced; null restores dismissing.
using menu_chooser = int (*)();
menu_chooser set_menu_chooser(menu_chooser chooser);

} // namespace stand_in

} // namespace lxsdk::ui
