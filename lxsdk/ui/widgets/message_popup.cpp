#include "lxsdk/ui/widgets/message_popup.h"

#include <algorithm>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/native_window.h"

namespace lxsdk::ui {

namespace {

// Replaced by the layout as soon as the text is known.
constexpr math::ivec4 first_area{0, 0, 400, 200};
constexpr math::ivec4 first_check_box_area{20, 50, 64, 20};
constexpr math::ivec4 first_text_rect{20, 20, 104, 20};
constexpr math::ivec4 first_left_button{170, 150, 100, 30};
constexpr math::ivec4 first_right_button{280, 150, 100, 30};

constexpr math::vec4 back_colour{0.2313f, 0.2313f, 0.2549f, 1.0f};
constexpr math::vec4 text_colour{0.882f, 0.882f, 0.882f, 1.0f};
constexpr char const* font_family = "Tahoma";
constexpr float font_size = 12.0f;
constexpr int check_box_spacing = 5;
// The narrowest popup has room for three buttons.
constexpr int buttons_across_minimum = 3;
constexpr std::uint64_t escape_key = 27;

void set_message_font(drawer& d, text_align align) {
    d.set_text_font(font_family, font_size, font_weight::normal, font_style::normal);
    d.set_text_format(align, text_valign::top);
}

ui::text_align align_of(int value) {
    switch (value) {
    case 0:
        return ui::text_align::left;
    case 2:
        return ui::text_align::right;
    default:
        return ui::text_align::center;
    }
}

} // namespace

MessagePopup::MessagePopup() = default;

MessagePopup::~MessagePopup() = default;

void MessagePopup::create(window* parent, utils::string_view title, utils::string_view message,
                          msg_button_type type) {
    if (parent)
        window::create(*parent, title, first_area, 0);
    else
        window::create(title, first_area, 0);
    text = message.to_string();
    button_type = type;

    root.set_background(back_colour);
    bind_event(&root, event_type::draw, &MessagePopup::draw, this);
    bind_event(this, event_type::key_down, &MessagePopup::key_down, this);

    dont_show_box.create(root, first_check_box_area);
    dont_show_box.set_text("Do not show this again");
    dont_show_box.set_selected(false);
    dont_show_box.set_type(check_box_type::box_text_left, check_box_spacing);
    dont_show_box.show(false);

    text_rect = first_text_rect;

    bool const two = type == msg_button_type::ok_cancel || type == msg_button_type::yes_no;
    first_button.create(root, two ? first_left_button : first_right_button);
    first_button.set_text(type == msg_button_type::yes_no ? "Yes" : "OK");
    bind_event(&first_button, event_type::action, &MessagePopup::close, this);
    if (two) {
        second_button.create(root, first_right_button);
        second_button.set_text(type == msg_button_type::yes_no ? "No" : "Cancel");
        bind_event(&second_button, event_type::action, &MessagePopup::close, this);
    }

    set_focus(&first_button, focus_cause::program);
    update_layout();
}

void MessagePopup::update_layout() {
    ui::drawer* const d = drawer.get();
    if (!d)
        return;
    set_message_font(*d, ui::text_align::left);
    auto const m = static_cast<int>(margin);
    auto const gap = static_cast<int>(spacing);
    auto const bw = static_cast<int>(button_width);
    auto const bh = static_cast<int>(button_height);
    int const minimum_width = buttons_across_minimum * bw + 2 * gap + 2 * m;
    // Unbounded, so that lines break only where the text breaks them.
    math::_vec2<int> const extent = d->calc_text_size(text, {0, 0});

    int const width = std::max(minimum_width, extent.x + 2 * m);
    int const height = extent.y + 2 * m + 2 * gap + static_cast<int>(check_row_height) + bh;
    math::ivec4 const placed = native_window->get_rect();
    set_rect({placed.x, placed.y, width, height});

    text_rect = {m, m, width - 2 * m, extent.y};
    dont_show_box.set_rect({m, m + gap + extent.y, width, static_cast<int>(check_row_height)});
    math::ivec4 const right{width - bw - m, height - bh - m, bw, bh};
    if (second_button.created) {
        first_button.set_rect({width - 2 * bw - m - gap, right.y, bw, bh});
        second_button.set_rect(right);
    } else {
        first_button.set_rect(right);
    }
    center_window();
}

void MessagePopup::draw() {
    ui::drawer* const d = drawer.get();
    if (!d)
        return;
    d->set_brush_color(root.theme.get_theme_color("default_back_color"));
    d->draw_rect({0, 0, root.rect.w, root.rect.h});
    d->set_text_color(text_colour);
    set_message_font(*d, align_of(text_align));
    if (!text.empty())
        d->draw_text(text_rect, text);
}

void MessagePopup::close(event_info const& info) {
    end_modal(info.sender == &first_button ? 1 : 0);
}

void MessagePopup::key_down(event_info const& info) {
    if (info.value == escape_key)
        end_modal(0);
}

} // namespace lxsdk::ui
