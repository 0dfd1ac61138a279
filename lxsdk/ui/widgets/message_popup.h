#pragma once

#include <cstdint>
#include <string>

#include "lxsdk/base/string_view.h"
#include "lxsdk/math/ivec4.h"
#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/widgets/check_box.h"
#include "lxsdk/ui/widgets/generic_button.h"
#include "lxsdk/ui/window.h"

namespace lxsdk::ui {

// The buttons of a message popup, first to second.
enum class msg_button_type : int { ok = 0, ok_cancel = 1, yes_no = 2 };

// The toolkit's modal message box: a title, a text in Tahoma 12 that breaks only at its line
// breaks, and one or two buttons under it. The window grows to its text and opens centred
// on its owner (on the screen without one). It is made on the stack for one message and run
// with show_modal, which answers 1 for the first button ("OK", "Yes") and 0 for the second
// ("Cancel", "No"), Escape or the close box.
class MessagePopup : public window {
public:
    MessagePopup();
    ~MessagePopup() override;

    // `parent` (may be null) owns the popup and stays disabled while it runs.
    void create(window* parent, utils::string_view title, utils::string_view message,
                msg_button_type type);
    // Sizes the window to the text and places the text, the check box row and the buttons.
    void update_layout();

    GenericButton first_button{false};
    // Not created for a single "OK".
    GenericButton second_button{false};
    // Hidden: nothing offers it yet, and its row takes no height.
    CheckBox dont_show_box;
    std::uint32_t button_width = 100;
    std::uint32_t button_height = 30;
    std::uint32_t check_row_height = 0;
    std::uint32_t margin = 20;
    std::uint32_t spacing = 10;
    math::ivec4 text_rect;
    // Owned, so that a caller may pass a text that ends before the popup does.
    std::string text;
    // 0 left, 2 right, anything else centred.
    int text_align = 0;
    msg_button_type button_type = msg_button_type::ok;

private:
    void draw();
    void close(event_info const& info);
    void key_down(event_info const& info);
};

} // namespace lxsdk::ui
