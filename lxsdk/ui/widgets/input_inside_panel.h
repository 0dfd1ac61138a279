#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lxsdk/base/string_view.h"
#include "lxsdk/base/text.h"
#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/popup_menu.h"
#include "lxsdk/ui/widget.h"

namespace lxsdk::ui {

// The single-line editor inside an InputBox (its grandparent, on which it fires every event it
// reports, always with value 0). It keeps the text as valid UTF-16, scrolls itself inside its
// parent when the text is wider than the visible area, and handles typing, editing keys, the
// mouse, a context menu, the clipboard, input-method compositions and an undo ring. Indices
// count UTF-16 units and never fall between the halves of a surrogate pair; widths are
// 96-dpi units.
class InputInsidePanel : public widget {
public:
    InputInsidePanel();
    ~InputInsidePanel() override;

    std::string get_text() const;
    // Replaces the text, firing value_changed once for the new text. Malformed UTF-8 is taken
    // leniently: each bad byte becomes U+FFFD.
    void set_text(utils::string_view value);
    void set_default_text(utils::string_view value, bool keep);
    std::string get_selected_text() const;

    // Inserts at the caret, or in place of the running composition. Only the first line is
    // taken; a unit that input_type forbids refuses the whole text silently; what does not fit
    // under max_length is cut, with a beep.
    void insert_text(utils::wide_string s, bool composition, bool notify);
    // Widened to whole code points.
    void erase_text(int index, int count, bool notify);
    void delete_selection(bool notify);
    void copy_selection();
    void paste();
    void undo();
    void redo();
    void update_caret();
    void update_size();
    math::_vec2<int> measure_text(utils::string_view value);
    std::vector<float> calc_positions(utils::string_view value);

    // What is drawn and measured: the text, or one bullet per unit of it in a masked box.
    utils::wide_string const& display_text() const { return masked ? masked_text : text; }

    // Slots of the undo ring: the current state and the 19 before it.
    static constexpr std::uint32_t undo_size = 20;

    int extra_width = 10;
    int input_type = 0; // 0 any text, 1 decimal digits, 2 hexadecimal digits
    int composition_start = 0;
    int composition_length = 0;
    int composition_cursor = 0;
    math::ivec4 composition_rect;
    std::uint8_t ime_mode = 0; // 0 plain, 1 underlined (Japanese), 2 block (Korean)
    utils::wide_string default_text;
    bool keep_default_text = false;
    utils::wide_string text;
    utils::wide_string masked_text;
    bool masked = false;
    bool caret_on = false;
    bool show_selection = false;
    bool active = false;
    bool select_on_focus = false;
    int caret_x = 0;
    int caret = 0;
    // Signed extent from the caret: [caret + selection, caret) when negative.
    int selection = 0;
    int anchor = 0;
    std::uint64_t max_length = ~std::uint64_t{0};
    // What max_length counts: UTF-16 units, or whole characters (code points) when set.
    bool length_in_code_points = false;
    math::ivec4 view;
    bool selecting = false;
    std::vector<float> positions;
    std::array<utils::wide_string, undo_size> undo_ring;
    std::uint32_t undo_index = 0;
    std::uint32_t redo_count = 0;
    popup_menu menu;
    // The first half of a surrogate pair typed as its own character, until its second half.
    utils::wide_char pending_high = 0;
    bool ime_attached = false;

private:
    void on_create();
    void draw();
    void blink();
    void parent_resize(event_info const& info);
    void key_char(event_info const& info);
    void key_down(event_info const& info);
    void mouse_hover(bool entered);
    void mouse_down(event_info const& info);
    void mouse_up(event_info const& info);
    void mouse_double_click();
    void mouse_move();
    void focus_changed(bool in);
    void ime_composition(event_info const& info);
    void context_menu();

    // Registers a handler that keeps every exception inside it.
    template <class Handler>
    void on(event_type type, Handler handler);
    // Fires on the InputBox; false when this editor did not survive the handlers.
    bool notify_box(event_type type);

    int length() const { return static_cast<int>(text.size()); }
    // The caret to `to`, a code-point boundary; with `extend` the selection keeps its other
    // end where it was.
    void move_caret(int to, bool extend);
    void select_all();
    // The font and format of every measurement and of the drawing.
    void use_font(drawer& d);
    int width_of(int begin, int end);
    int hit_test();
    int unit_before(int index) const;
    int unit_after(int index) const;
    int code_point_boundary(int index) const;
    void push_state();
    void restore_state();
    void rebuild_masked_text();

    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace lxsdk::ui
