#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "lxsdk/base/non_copyable.h"
#include "lxsdk/base/string_view.h"
#include "lxsdk/math/vec4.h"
#include "lxsdk/ui/image_stream.h"

namespace lxsdk::ui {

class event_object;

// The value under a theme key. Colours live in `color` with `data` empty; every other
// kind (text, 32-bit int or float, one-byte flag, image_stream) is raw bytes in `data`
// with `color` zero. The reader must know the kind of the key it reads.
struct theme_style {
    std::string data;
    math::vec4 color;
};

// 32-bit djb2 over the key's bytes taken as signed chars.
struct theme_key_hash {
    std::size_t operator()(utils::string_view key) const noexcept;
};

// Keys and link targets are views, never copies: only pass string literals.
using style_map = std::unordered_map<utils::string_view, theme_style, theme_key_hash>;
using link_map = std::unordered_map<utils::string_view, utils::string_view, theme_key_hash>;

// A widget's style table. Lookups read the widget's links, then its own styles, then the
// application's table, then the toolkit's defaults.
class theme : public non_copyable_non_moveable {
public:
    // `owner` receives theme_changed when a key is set or linked; may be null.
    explicit theme(event_object* owner);

    void set_theme_style(utils::string_view key, math::vec4 const& color);
    void set_theme_style(utils::string_view key, std::string text);
    // Fixed-size values (32-bit int or float, bool flag, image_stream, character array)
    // are stored as their bytes; a string literal keeps its terminating zero.
    template <class T>
    requires(std::is_trivially_copyable_v<T> &&
             !std::is_same_v<T, math::vec4>) void set_theme_style(utils::string_view key,
                                                                  T const& value) {
        static_assert(!std::is_pointer_v<T>, "pass text as a literal or std::string");
        static_assert(!std::is_floating_point_v<T> || std::is_same_v<T, float>,
                      "theme readers take 32-bit floats");
        store(key, {std::string(reinterpret_cast<char const*>(&value), sizeof(T)), {}});
    }

    // Every later lookup of `alias` on this theme reads `key` instead (one step only).
    void link(utils::string_view alias, utils::string_view key);

    // Lookups read `other`'s own styles in place of this theme's (a compound control
    // styles its inner widgets through its own table). `other` must outlive this theme.
    void use_styles_of(theme const& other);

    theme_style get_theme_style(utils::string_view key) const;
    math::vec4 get_theme_color(utils::string_view key) const;
    // Trailing zero bytes are dropped: a literal stored with its terminator reads back as
    // the text alone.
    std::string get_theme_string(utils::string_view key) const;
    // The numeric, flag and image readers answer 0, false or an empty image_stream when
    // the value is shorter than the type (a missing key, or a key of another kind).
    float get_theme_float(utils::string_view key) const;
    std::int32_t get_theme_int(utils::string_view key) const;
    bool get_theme_flag(utils::string_view key) const;
    image_stream get_theme_image(utils::string_view key) const;

    static style_map const default_map;
    // Replaced as a whole by the application (its colour scheme).
    static style_map plugin_map;

    // Called with the key when a lookup finds it in no table, in builds with assertions
    // only. The default stops with the assertion "Style not found"; tests that probe
    // missing keys on purpose install their own; null ignores missing keys. Answers the
    // hook installed before.
    using style_not_found_hook = void (*)(utils::string_view key);
    static style_not_found_hook set_style_not_found_hook(style_not_found_hook hook);

private:
    static style_not_found_hook on_style_not_found;

    theme_style const* find_style(utils::string_view key) const;
    void store(utils::string_view key, theme_style value);
    void notify(utils::string_view key);

    style_map styles;
    style_map const* active;
    link_map links;
    event_object* owner;
};

} // namespace lxsdk::ui
