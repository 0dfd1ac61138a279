/*
 * Stores style values under string keys and reads them back through one lookup. The setters pass a
 * colour or raw bytes to store, which fills the theme's own table and then notifies the owner. The
 * readers go through find_style, which follows a link and searches three tables in order, and they
 * answer a zero or empty value when it finds nothing.
 */
#include "lxsdk/ui/theme.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <utility>

#include "lxsdk/ui/event_manager.h"

namespace lxsdk::ui {

namespace {

void assert_style_found([[maybe_unused]] utils::string_view key) {
    std::fprintf(stderr, "theme key \"%.*s\" is in no table\n", static_cast<int>(key.size()),
                 key.data());
    assert(false && "Style not found");
}

template <class T>
T read_raw(theme_style const* style) {
    T value{};
    // A longer value passes this test and its first bytes are read, so a key of another kind can
    // give a meaningless number instead of 0.
    if (style && style->data.size() >= sizeof(T))
        std::memcpy(&value, style->data.data(), sizeof(T));
    return value;
}

} // namespace

std::size_t theme_key_hash::operator()(utils::string_view key) const noexcept {
    // Unsigned, so overflow wraps. The key "a" gives 5381 * 33 + 97 = 177670; a byte of 0xE9
    // counts as -23.
    std::uint32_t hash = 5381;
    for (char const c : key)
        hash = hash * 33 + static_cast<std::uint32_t>(static_cast<signed char>(c));
    return hash;
}

style_map theme::plugin_map;
theme::style_not_found_hook theme::on_style_not_found = assert_style_found;

theme::style_not_found_hook theme::set_style_not_found_hook(style_not_found_hook hook) {
    return std::exchange(on_style_not_found, hook);
}

theme::theme(event_object* owner_object) : active(&styles), owner(owner_object) {}

void theme::set_theme_style(utils::string_view key, math::vec4 const& color) {
    store(key, {std::string(), color});
}

void theme::set_theme_style(utils::string_view key, std::string text) {
    store(key, {std::move(text), {}});
}

void theme::link(utils::string_view alias, utils::string_view key) {
    links.insert_or_assign(alias, key);
    notify(alias);
}

void theme::use_styles_of(theme const& other) {
    // Points at the live table, so later changes in `other` show here. Setters on this theme still
    // write its own table, which lookups then skip.
    active = &other.styles;
}

theme_style theme::get_theme_style(utils::string_view key) const {
    theme_style const* style = find_style(key);
    return style ? *style : theme_style{};
}

math::vec4 theme::get_theme_color(utils::string_view key) const {
    theme_style const* style = find_style(key);
    return style ? style->color : math::vec4{};
}

std::string theme::get_theme_string(utils::string_view key) const {
    theme_style const* style = find_style(key);
    if (!style)
        return {};
    std::string text = style->data;
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

float theme::get_theme_float(utils::string_view key) const {
    return read_raw<float>(find_style(key));
}

std::int32_t theme::get_theme_int(utils::string_view key) const {
    return read_raw<std::int32_t>(find_style(key));
}

bool theme::get_theme_flag(utils::string_view key) const {
    return read_raw<std::uint8_t>(find_style(key)) != 0;
}

image_stream theme::get_theme_image(utils::string_view key) const {
    return read_raw<image_stream>(find_style(key));
}

theme_style const* theme::find_style(utils::string_view key) const {
    // Links come from this theme even when its styles come from another. With a linked to b and b
    // to c, a lookup of a reads b.
    if (auto const link = links.find(key); link != links.end())
        key = link->second;
    style_map const* const maps[] = {active, &plugin_map, &default_map};
    for (style_map const* map : maps) {
        if (auto const found = map->find(key); found != map->end())
            return &found->second;
    }
#ifndef NDEBUG
    if (on_style_not_found)
        on_style_not_found(key);
#endif
    return nullptr;
}

void theme::store(utils::string_view key, theme_style value) {
    // A key already present keeps the view it was first stored with, so that first literal must
    // stay alive.
    styles.insert_or_assign(key, std::move(value));
    notify(key);
}

// The event carries the address of the key's characters without their length; for a link it is the
// alias, not the target.
void theme::notify(utils::string_view key) {
    if (owner)
        event_manager::instance().fire_event(
            owner, event_type::theme_changed,
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key.data())));
}

} // namespace lxsdk::ui
