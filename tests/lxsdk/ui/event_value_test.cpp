#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "lxsdk/ui/event_value.h"

using lxsdk::math::_vec2;
using lxsdk::ui::event_info;
using lxsdk::ui::event_type;
using lxsdk::ui::is_theme_key;
using lxsdk::ui::pack_xy;
using lxsdk::ui::unpack_xy;

namespace {

TEST(EventValue, TwoValuesTravelInTheirOwnHalvesAndComeBackUnchanged) {
    struct row {
        char const* why;
        int x, y;
        std::uint64_t packed;
    };
    row const rows[] = {
        {"x low, y high", 30, 40, 0x0000'0028'0000'001Eu},
        {"zero", 0, 0, 0},
        {"a negative x does not spill into y", -1, 0, 0x0000'0000'FFFF'FFFFu},
        {"a negative y", 0, -1, 0xFFFF'FFFF'0000'0000u},
        {"both negative, as a widget left and above its parent", -20, -300, 0xFFFF'FED4'FFFF'FFECu},
        {"the extremes", INT_MIN, INT_MAX, 0x7FFF'FFFF'8000'0000u},
    };
    for (row const& r : rows) {
        EXPECT_EQ(pack_xy(r.x, r.y), r.packed) << r.why;
        EXPECT_EQ(unpack_xy(r.packed), (_vec2<int>{r.x, r.y})) << r.why;
    }
}

TEST(EventValue, AThemeKeyIsComparedByItsCharacters) {
    auto const key_event = [](char const* key) {
        return event_info{nullptr, event_type::theme_changed,
                          static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key))};
    };
    std::string const copy = "button_back_image";
    EXPECT_TRUE(is_theme_key(key_event("button_back_image"), "button_back_image"));
    EXPECT_TRUE(is_theme_key(key_event(copy.c_str()), "button_back_image")) << "any address";
    EXPECT_FALSE(is_theme_key(key_event("button_back_image_hover"), "button_back_image"));
    EXPECT_FALSE(is_theme_key(key_event("button"), "button_back_image")) << "a prefix";
    EXPECT_FALSE(is_theme_key(key_event(nullptr), "button_back_image")) << "no key";
}

} // namespace
