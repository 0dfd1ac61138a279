#pragma once

#include <cstdint>
#include <string>

#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/widget.h"
#include "lxsdk/ui/widgets/input_inside_panel.h"

namespace lxsdk::ui {

// The single-line text field that applications place in their windows: a framed box around
// a plain `margins` widget holding the editor. Every event of the field (value_changed,
// action on Enter, cancel on Escape, key_char after a typed character, focus_in, focus_out)
// is fired on the box with value 0, and the styles set on the box style the editor as well.
// The text is set and the placeholder chosen on `inside`.
class InputBox : public widget {
public:
    InputBox();
    ~InputBox() override;

    std::string get_text() const;

    widget margins;
    InputInsidePanel inside;
    std::uint32_t margin_x = 3;
    std::uint32_t margin_y = 3;

private:
    void on_create();
    void draw();
    void resize(event_info const& info);
    void focus_in();
    void theme_changed();
};

} // namespace lxsdk::ui
