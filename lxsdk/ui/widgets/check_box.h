#pragma once

#include <cstdint>
#include <string>

#include "lxsdk/base/string_view.h"
#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/image_strip.h"
#include "lxsdk/ui/widget.h"

namespace lxsdk::ui {

// Where the box and the caption sit in the widget: the first word is what comes first from
// the left, the rest where the pair (or each part) is pushed.
enum class check_box_type : int {
    box_text_left = 0,
    box_text_right = 1,
    box_text_center = 2,
    box_left_text_right = 3,
    text_box_left = 4,
    text_box_right = 5,
    text_box_center = 6,
    text_left_box_right = 7,
};

struct check_box_layout {
    math::ivec4 box;
    math::ivec4 text;
};

// Places a box of `box_size` and a caption of `text_size` in a widget of `widget_size`, both
// centred vertically. `spacing` is the gap between them; pass 0 for an empty caption, which
// leaves no gap. A value outside the list lays out as box_text_left.
check_box_layout layout_check_box(check_box_type type, math::_vec2<int> widget_size,
                                  math::_vec2<int> box_size, math::_vec2<int> text_size,
                                  int spacing);

// The frame of the box image that shows the state: 1 ticked (only while usable), plus 2 while
// hovered, each only when the strip has that many frames (a count of 0 is one frame).
std::uint32_t check_box_frame(bool hovered, bool state, bool usable, std::uint32_t frames);

// A check box with a caption, bound to a flag that its owner keeps. It stays disabled until
// set_pointer binds it; each toggle then writes the flag and fires value_changed (26) with 0.
// Derived boxes replace `draw` and read the fields below.
class CheckBox : public widget {
public:
    CheckBox();
    ~CheckBox() override;

    void set_pointer(bool* value);
    // No event: the owner set it.
    void set_selected(bool value);
    void set_text(utils::string_view text);
    // Measures the caption and places box and caption; before create only records the
    // choice, since there is no drawer to measure with yet.
    void set_type(check_box_type layout, int gap);
    void load_bmp();

    std::string caption;
    bool state = false;
    math::ivec4 box_rect;
    math::ivec4 text_rect;
    int spacing = 5;
    bool hovered = false;
    math::_vec2<int> frame_size;
    check_box_type type = check_box_type::box_text_left;
    bool* pointer = nullptr;
    bitmap image;

protected:
    image_strip strip; // of `image`, taken when it was loaded

    virtual void draw();

private:
    void on_create();
    void toggle();
    void mouse_released();
    void key_released(event_info const& info);
    void mouse_enter(bool entered);
    void focus_changed(bool in);
    void theme_changed(event_info const& info);
};

} // namespace lxsdk::ui
