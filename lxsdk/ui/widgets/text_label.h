#pragma once

#include <string>

#include "lxsdk/base/string_view.h"
#include "lxsdk/ui/widget.h"

namespace lxsdk::ui {

// Static text in the font, colour and alignment of the "label_" theme keys, which links on
// the label's own theme can redirect. It can follow its text in either dimension: a free
// width takes the unwrapped text, a free height the text wrapped at the current width.
class TextLabel : public widget {
public:
    TextLabel();
    ~TextLabel() override;

    void set_text(utils::string_view value, bool width_follows, bool height_follows);
    // Resizes the label to its text in the dimensions that follow it; nothing while the label
    // has no window to measure with.
    void check_size();

    std::string text;
    bool auto_width = false;
    bool auto_height = false;

private:
    void draw();
    void theme_changed();
};

} // namespace lxsdk::ui
