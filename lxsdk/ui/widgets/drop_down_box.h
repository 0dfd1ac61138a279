#pragma once

#include <string>
#include <vector>

#include "lxsdk/base/string_view.h"
#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/image_strip.h"
#include "lxsdk/ui/popup_menu.h"
#include "lxsdk/ui/widget.h"

namespace lxsdk::ui {

// The width of the arrow button at the right end of a box of `height`: 1.2 heights,
// truncated.
int drop_down_button_width(int height);

// One choice out of a list of {id, text} items, picked from a native popup menu under the box,
// with Up and Down, or with the wheel. Bound to an int that its owner keeps and that holds the
// chosen item's id; it stays disabled until set_pointer binds it. Each selection fires
// value_changed (26) with the address of the bound int (0 when unbound). Derived boxes replace
// `draw` and read the fields below.
class DropDownBox : public widget {
public:
    struct item {
        int id = -1;
        std::string text;
    };

    DropDownBox();
    ~DropDownBox() override;

    // The first item is selected at once. While bound, an item only displays the bound id: the
    // first one shows until the item carrying that id arrives, and the bound int is not
    // written.
    void add_item(int id, utils::string_view text);
    // Selects the first item with the bound id; with none, the selection stays and the int is
    // written only by the next selection.
    void set_pointer(int* value);
    void set_selected(int id);
    item get_selected() const;
    // `index` must lie in `items`. Fires even when it is already the selected one.
    void select_index(int index);
    void open_menu();

    int text_margin_x = 5;
    int text_margin_y = 1;
    bool hovered = false;
    int selected = -1;
    std::vector<item> items;
    bitmap arrow;
    int* pointer = nullptr;
    popup_menu menu;

protected:
    image_strip arrow_strip; // of `arrow`, taken when it was loaded
    virtual void draw();

private:
    void on_create();
    void show_index(int index, bool write);
    int index_of(int id) const;
    void mouse_down(event_info const& info);
    void mouse_enter(bool entered);
    void key_down(event_info const& info);
    void key_up(event_info const& info);
    void mouse_wheel(event_info const& info);
    void focus_changed(bool in);
    void select_previous();
    void select_next();
};

} // namespace lxsdk::ui
