#include "lxsdk/ui/popup_menu.h"

// Builds without a window system have no menus to show: items are accepted and forgotten,
// and every menu is dismissed at once.

namespace lxsdk::ui {

class native_popup_menu {};

popup_menu::popup_menu() : native(std::make_unique<native_popup_menu>()) {}
popup_menu::~popup_menu() = default;

void popup_menu::add_item(unsigned, int, utils::string_view) {}
void popup_menu::add_separator(unsigned, int) {}
void popup_menu::enable_item(int, bool) {}
void popup_menu::check_item(int, bool) {}

int popup_menu::track(native_window const&, math::_vec2<int>, bool) {
    return -1;
}

} // namespace lxsdk::ui
