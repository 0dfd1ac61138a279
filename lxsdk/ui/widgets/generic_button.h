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

// Where one frame of a button's theme image is drawn: the frame (the image's size in units,
// its height shared among `frames` frames stacked vertically, 0 frames counting as 1) centred
// in a button of `button_size`.
math::ivec4 button_image_rect(math::_vec2<int> image_size, std::uint32_t frames,
                              math::_vec2<int> button_size);

// The frame of the image that shows the button's state: 0 normal, 1 hovered or toggled on,
// 2 disabled, 3 pressed, each only when the image has that many frames; later states win.
std::uint32_t button_frame(bool hovered, bool state, bool usable, bool pressed,
                           std::uint32_t frames);

// The toolkit's push button: a focusable caption with an optional theme image, reporting a
// click as action (27) on itself with its toggle state. Derived buttons replace `draw` and
// read the fields below.
class GenericButton : public widget {
public:
    explicit GenericButton(bool toggle);
    ~GenericButton() override;

    void set_text(utils::string_view text);

    std::string caption;
    bool hovered = false;
    bool state = false;
    bool pressed = false;
    bool toggle = false;
    bitmap image;
    math::ivec4 image_rect;

protected:
    image_strip strip; // of `image`, taken when it was loaded
    virtual void draw();

private:
    void mouse_enter();
    void mouse_leave();
    void focus_changed(bool in);
    void mouse_down();
    void mouse_up(event_info const& info);
    void key_down(event_info const& info);
    void theme_changed(event_info const& info);
};

} // namespace lxsdk::ui
