#pragma once

#include <memory>

#include "lxsdk/base/non_copyable.h"
#include "lxsdk/base/string_view.h"
#include "lxsdk/math/vec2.h"

namespace lxsdk::ui {

class native_popup_menu;
class native_window;

// A context menu or drop-down list addressed by the caller's ids (0 to 4294967294, unique
// within one menu). Items are added, never removed; a parent id of -1, or one that was never
// added, puts an item in the root menu.
class popup_menu : public non_copyable_non_moveable {
public:
    popup_menu();
    ~popup_menu();

    void add_item(unsigned id, int parent_id, utils::string_view text);
    // A separator under a parent goes into that parent's submenu only once it has one.
    void add_separator(unsigned id, int parent_id);
    // Each sets the whole state word: enabling clears the check mark, checking re-enables.
    void enable_item(int id, bool enabled);
    void check_item(int id, bool checked);

    // Shows the menu modally at `position` (96-dpi units, on the screen or in the window's
    // client area) and answers the chosen id, or -1 when the menu was dismissed.
    int track(native_window const& window, math::_vec2<int> position, bool screen);

    native_popup_menu& get_native() const { return *native; }

private:
    std::unique_ptr<native_popup_menu> native;
};

} // namespace lxsdk::ui
