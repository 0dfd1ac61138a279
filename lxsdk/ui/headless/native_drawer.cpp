#include "lxsdk/ui/headless/native_drawer.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "lxsdk/base/text.h"

namespace lxsdk::ui {

namespace {

// The code points of valid UTF-8 text, each with its length in UTF-16 units.
std::vector<int> units_per_code_point(utils::string_view text) {
    utils::wide_string const wide = utils::to_wstring(text);
    std::vector<int> result;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        bool const pair = i + 1 < wide.size() && utils::is_high_surrogate(wide[i]) &&
                          utils::is_low_surrogate(wide[i + 1]);
        result.push_back(pair ? 2 : 1);
        if (pair)
            ++i;
    }
    return result;
}

// Both {left, top, right, bottom}.
math::ivec4 intersect(math::ivec4 const& a, math::ivec4 const& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.w, b.w), std::min(a.h, b.h)};
}

} // namespace

void native_drawer::start_draw(math::ivec4 const& rect, math::ivec4 const& clip) {
    math::_vec2<int> const parent = get_offset();
    math::ivec4 const area{parent.x + rect.x, parent.y + rect.y, parent.x + rect.x + rect.w,
                           parent.y + rect.y + rect.h};
    math::ivec4 const reach =
        open.empty() ? intersect(area, clip) : intersect(open.back().clip, intersect(area, clip));
    open.push_back({rect, reach});
    record(drawn_operation::kind::start_draw, rect, {});
}

void native_drawer::end_draw() {
    if (open.empty())
        return;
    math::ivec4 const rect = open.back().rect;
    record(drawn_operation::kind::end_draw, rect, {});
    open.pop_back();
}

void native_drawer::draw_rect(math::ivec4 const& rect) {
    record(drawn_operation::kind::rect, rect, brush);
}

void native_drawer::fill_circle(math::_vec2<float> const& centre, float radius) {
    record(drawn_operation::kind::circle, {}, brush);
    operations.back().centre = centre;
    operations.back().radius = radius;
}

void native_drawer::draw_rect_border(math::ivec4 const& rect) {
    record(drawn_operation::kind::rect_border, rect, pen);
}

void native_drawer::draw_line(math::_vec2<int> const& from, math::_vec2<int> const& to) {
    record(drawn_operation::kind::line, {from.x, from.y, to.x, to.y}, pen);
}

void native_drawer::draw_gradient_rect(math::ivec4 const& rect, math::vec4 const& top,
                                       math::vec4 const&) {
    record(drawn_operation::kind::gradient_rect, rect, top);
}

void native_drawer::draw_shadow(math::ivec4 const& rect, math::_vec2<int> const& offset, unsigned) {
    record(drawn_operation::kind::shadow, {rect.x + offset.x, rect.y + offset.y, rect.w, rect.h},
           {0, 0, 0, 1});
}

// Headless bitmaps never load, and the drawer facade draws no image that is not loaded.
void native_drawer::draw_image(math::_vec2<int> const& position, native_bitmap&) {
    record(drawn_operation::kind::image, {position.x, position.y, 0, 0}, {});
}

void native_drawer::draw_image(math::_vec2<int> const& position, native_bitmap&,
                               math::ivec4 const& source) {
    record(drawn_operation::kind::image, {position.x, position.y, source.w, source.h}, {});
}

void native_drawer::draw_image(math::ivec4 const& rect, native_bitmap&, bool) {
    record(drawn_operation::kind::image, rect, {});
}

void native_drawer::draw_text(math::ivec4 const& rect, utils::string_view text) {
    record_text(rect, text);
}

void native_drawer::draw_text_clipped(math::ivec4 const& layout, math::ivec4 const& clip,
                                      utils::string_view text) {
    // The extra clip is in the open widget's units, like the layout.
    math::_vec2<int> const origin = get_offset();
    math::ivec4 const extra{origin.x + clip.x, origin.y + clip.y, origin.x + clip.x + clip.w,
                            origin.y + clip.y + clip.h};
    record_text(layout, text);
    operations.back().clip = intersect(operations.back().clip, extra);
}

math::_vec2<int> native_drawer::calc_text_size(utils::string_view text,
                                               math::_vec2<int> const& max) {
    if (units_per_code_point(text).empty())
        return {};
    float const advance = font.size / 2;
    // A bound narrower than one code point still takes one per line, as a layout does.
    std::size_t const per_line =
        max.x > 0 ? std::max<std::size_t>(
                        1, static_cast<std::size_t>(static_cast<float>(max.x) / advance))
                  : 0;
    std::size_t widest = 0;
    std::size_t lines = 0;
    std::string_view rest = text.std();
    for (;;) {
        std::size_t const end = rest.find('\n');
        std::string_view const line = rest.substr(0, end);
        std::size_t const count = units_per_code_point(line).size();
        std::size_t const rows =
            per_line == 0 || count == 0 ? 1 : (count + per_line - 1) / per_line;
        widest = std::max(widest, per_line == 0 ? count : std::min(count, per_line));
        lines += rows;
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return {static_cast<int>(static_cast<float>(widest) * advance) + 1,
            static_cast<int>(static_cast<float>(lines) * font.size * 1.25f) + 1};
}

std::vector<float> native_drawer::calc_char_positions(utils::string_view text) {
    std::vector<int> const units = units_per_code_point(text);
    if (units.empty())
        return {};
    std::vector<float> result{0.0f};
    for (int const n : units) {
        result.push_back(font.size / 2);
        if (n == 2)
            result.push_back(0.0f);
    }
    return result;
}

void native_drawer::record(drawn_operation::kind what, math::ivec4 const& rect,
                           math::vec4 const& color, std::string text) {
    drawn_operation op;
    op.what = what;
    op.rect = rect;
    op.color = color;
    op.text = std::move(text);
    op.offset = get_offset();
    op.clip = get_clip();
    operations.push_back(std::move(op));
}

void native_drawer::record_text(math::ivec4 const& rect, utils::string_view text) {
    record(drawn_operation::kind::text, rect, text_color, text.to_string());
    drawn_operation& op = operations.back();
    op.font_family = font.family;
    op.font_size = font.size;
    op.weight = font.weight;
    op.style = font.style;
    op.align = align;
    op.valign = valign;
}

math::_vec2<int> native_drawer::get_offset() const {
    math::_vec2<int> offset;
    for (open_drawing const& d : open)
        offset = {offset.x + d.rect.x, offset.y + d.rect.y};
    return offset;
}

// Outside every drawing nothing is clipped yet.
math::ivec4 native_drawer::get_clip() const {
    return open.empty() ? math::ivec4{-1000000, -1000000, 1000000, 1000000} : open.back().clip;
}

} // namespace lxsdk::ui
