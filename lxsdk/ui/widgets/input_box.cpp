#include "lxsdk/ui/widgets/input_box.h"

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/event_value.h"
#include "lxsdk/ui/window.h"

namespace lxsdk::ui {

namespace {
constexpr math::vec4 back_color{0.1f, 0.1f, 0.1f, 1.0f};
} // namespace

InputBox::InputBox() {
    set_background(back_color);
    focusable = true;
    bind_event(this, event_type::create, &InputBox::on_create, this);
}

InputBox::~InputBox() = default;

std::string InputBox::get_text() const {
    return inside.get_text();
}

void InputBox::on_create() {
    bind_event(this, event_type::draw, &InputBox::draw, this);
    bind_event(this, event_type::resize, &InputBox::resize, this);
    bind_event(this, event_type::focus_in, &InputBox::focus_in, this);
    bind_event(this, event_type::theme_changed, &InputBox::theme_changed, this);

    auto const mx = static_cast<int>(margin_x);
    auto const my = static_cast<int>(margin_y);
    // The margins are one unit wider than the editor, so the caret at the text's end still
    // shows when the text fills the view.
    margins.set_name(name + "margins");
    margins.theme.use_styles_of(theme);
    margins.create(*this, {mx, my, rect.w - 2 * mx + 1, rect.h - 2 * my});
    inside.set_name(name + "inside");
    inside.theme.use_styles_of(theme);
    inside.create(margins, {0, 0, rect.w - 2 * mx, rect.h - 2 * my});
}

void InputBox::draw() {
    ui::drawer* const d = get_drawer();
    if (!d)
        return;
    math::ivec4 const area{0, 0, rect.w, rect.h};
    d->set_brush_color(theme.get_theme_color("default_back_color"));
    d->draw_rect(area);
    d->set_pen_style(pen_style::solid);
    d->set_pen_color(theme.get_theme_color("input_border_color"), 1.0f);
    d->draw_rect_border(area);
}

void InputBox::resize(event_info const& info) {
    math::_vec2<int> const previous = unpack_xy(info.value);
    int const dw = rect.w - previous.x;
    int const dh = rect.h - previous.y;
    math::ivec4 const& m = margins.rect;
    margins.set_rect({m.x, m.y, m.w + dw, m.h + dh});
}

void InputBox::focus_in() {
    if (window && window->focused != &inside)
        window->set_focus(&inside, focus_cause::program);
}

void InputBox::theme_changed() {
    update();
    if (!inside.created)
        return;
    inside.update_caret();
    inside.update_size();
    inside.update();
}

} // namespace lxsdk::ui
