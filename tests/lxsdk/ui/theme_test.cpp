/*
 * Checks in which order a theme looks a key up, how values of each kind are stored and read back,
 * and what is reported when a key is found nowhere. The fixture replaces the table shared by all
 * themes and the not-found hook for the length of one test, so a test can plant application values
 * and then see which lookups failed. Builds with assertions report missing keys and builds without
 * them do not, so the checks of those reports are split by NDEBUG. The last test pins the hash of
 * the style tables' keys to known numbers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/theme.h"
#include "tests/support/scoped_hook.h"

using lxsdk::math::vec4;
using lxsdk::ui::event_info;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_object;
using lxsdk::ui::event_type;
using lxsdk::ui::image_stream;
using lxsdk::ui::style_map;
using lxsdk::ui::theme;
using lxsdk::ui::theme_style;
using lxsdk::utils::string_view;

namespace {

// record_missing is passed as a bare function and can carry no state, so its findings go to this
// namespace-scope list. It outlives the fixture, which is why SetUp has to empty it.
std::vector<std::string> missing_keys;

void record_missing(string_view key) {
    missing_keys.push_back(key.to_string());
}

// Every test starts with an empty application table and a hook that records lookups that
// found nothing, and leaves both as it found them.
class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override { missing_keys.clear(); }

private:
    // Both members are built before SetUp and destroyed after the test body, so the replacements
    // cover the whole test. googletest makes a new fixture object for each test.
    scoped_hook<style_map> const empty_map{theme::plugin_map, {}};
    scoped_setting<theme::style_not_found_hook, decltype(&theme::set_style_not_found_hook)> const
        recording{theme::set_style_not_found_hook, record_missing};
};

TEST_F(ThemeTest, OwnValuesWinOverTheApplicationsWhichWinOverTheDefaults) {
    // Has to equal the default table's entry for button_color_normal; a new default there needs a
    // new value here.
    vec4 const defaults(0.173f, 0.176f, 0.192f, 1);
    vec4 const application(0, 0.5f, 0, 1);
    vec4 const own(0, 0, 0.5f, 1);
    struct {
        char const* why;
        bool set_application;
        bool set_own;
        vec4 expected;
    } const cases[] = {
        {"nothing set: the default table", false, false, defaults},
        {"application table over the default", true, false, application},
        {"own value over the application table", true, true, own},
        {"own value over the default", false, true, own},
    };
    for (auto const& c : cases) {
        // The application table is shared while own values live in the theme, so both are renewed
        // in each round. Without the clear, the last row would still find the application's colour
        // of the row before and would no longer test an own value over the default.
        theme::plugin_map.clear();
        theme styles(nullptr);
        if (c.set_application)
            theme::plugin_map["button_color_normal"] = {std::string(), application};
        if (c.set_own)
            styles.set_theme_style("button_color_normal", own);
        EXPECT_EQ(styles.get_theme_color("button_color_normal"), c.expected) << c.why;
    }
    EXPECT_TRUE(missing_keys.empty());
}

TEST_F(ThemeTest, ALinkIsFollowedOnceWhereverItsTargetIsFound) {
    theme label(nullptr);
    label.link("label_font_size", "label_path_font_size");

    EXPECT_EQ(label.get_theme_float("label_font_size"), 0.0f);
#ifndef NDEBUG // only builds with assertions report a missing key
    EXPECT_EQ(missing_keys, std::vector<std::string>{"label_path_font_size"})
        << "the lookup reads the target, not the alias";
#endif

    // The length is given because the bytes start with zeros: built from the pointer alone, the
    // string would end at the first one and be empty.
    theme::plugin_map["label_path_font_size"] = {std::string("\0\0\x18\x41", 4), {}}; // 9.5f
    EXPECT_EQ(label.get_theme_float("label_font_size"), 9.5f) << "target in the application's";

    label.set_theme_style("label_path_font_size", 14.0f);
    EXPECT_EQ(label.get_theme_float("label_font_size"), 14.0f) << "target in the own table";

    // label_path_font_size now has both an own value, 14, and a link to input_font_size, whose
    // default is 12. Reached through label_font_size it yields 14, since the one permitted step is
    // already used; read directly it yields 12, so a link goes before an own value under the same
    // key.
    label.link("label_path_font_size", "input_font_size");
    EXPECT_EQ(label.get_theme_float("label_font_size"), 14.0f) << "no second step";
    EXPECT_EQ(label.get_theme_float("label_path_font_size"), 12.0f) << "the new link itself";

    label.link("label_font_size", "checkbox_font_size");
    EXPECT_EQ(label.get_theme_float("label_font_size"), 11.0f) << "relinking replaces";
}

// A stored style has two halves, a byte string and a colour. A key that changes its kind must not
// leave the old half behind, where a reader of the other kind would still find it.
TEST_F(ThemeTest, EachSetterResetsTheOtherHalfOfTheValue) {
    theme styles(nullptr);
    styles.set_theme_style("key", std::string("tahoma"));
    styles.set_theme_style("key", vec4(1, 0.5f, 0.25f, 1));
    theme_style const colour = styles.get_theme_style("key");
    EXPECT_TRUE(colour.data.empty());
    EXPECT_EQ(colour.color, vec4(1, 0.5f, 0.25f, 1));

    styles.set_theme_style("key", std::string("verdana"));
    theme_style const text = styles.get_theme_style("key");
    EXPECT_EQ(text.data, "verdana");
    EXPECT_EQ(text.color, vec4());

    styles.set_theme_style("key", vec4(1, 1, 1, 1));
    styles.set_theme_style("key", 3);
    EXPECT_EQ(styles.get_theme_style("key").color, vec4()) << "fixed-size values too";
}

TEST_F(ThemeTest, ValuesReadBackAsStored) {
    int const pixels[] = {1, 2, 3};
    // The image is stored as a description of the pixels, not as a copy: the check below compares
    // addresses, so the array has to outlive the style.
    image_stream const picture{reinterpret_cast<std::uint8_t const*>(pixels), sizeof(pixels), 3,
                               2.0f};
    theme styles(nullptr);
    styles.set_theme_style("weight", std::int32_t{-7});
    styles.set_theme_style("size", 11.5f);
    styles.set_theme_style("on", true);
    styles.set_theme_style("picture", picture);
    // The literal is stored as six bytes, five letters and the closing zero, and get_theme_string
    // has to leave that zero out.
    styles.set_theme_style("literal", "Arial");
    styles.set_theme_style("text", std::string("Verdana"));

    EXPECT_EQ(styles.get_theme_int("weight"), -7);
    EXPECT_EQ(styles.get_theme_float("size"), 11.5f);
    EXPECT_TRUE(styles.get_theme_flag("on"));
    image_stream const read = styles.get_theme_image("picture");
    EXPECT_EQ(read.data, picture.data);
    EXPECT_EQ(read.size, picture.size);
    EXPECT_EQ(read.frames, 3u);
    EXPECT_EQ(read.scale, 2.0f);
    EXPECT_EQ(styles.get_theme_style("literal").data.size(), 6u) << "stored with its zero";
    EXPECT_EQ(styles.get_theme_string("literal"), "Arial");
    EXPECT_EQ(styles.get_theme_string("text"), "Verdana");
}

// The keys exist but hold too few bytes: one for the flag, four for the int, none for the colour.
// A reader must compare the size with its type before it copies, and such a mismatch is not
// reported as a missing key.
TEST_F(ThemeTest, ReadersOfValuesTooShortForTheirTypeAnswerNothing) {
    theme styles(nullptr);
    styles.set_theme_style("flag", true);
    styles.set_theme_style("int", 5);
    styles.set_theme_style("colour", vec4(1, 1, 1, 1));
    styles.set_theme_style("zeros", std::string(3, '\0'));

    EXPECT_EQ(styles.get_theme_int("flag"), 0) << "1 byte read as int";
    EXPECT_EQ(styles.get_theme_float("flag"), 0.0f) << "1 byte read as float";
    EXPECT_EQ(styles.get_theme_int("colour"), 0) << "a colour has no data";
    EXPECT_FALSE(styles.get_theme_flag("colour"));
    image_stream const image = styles.get_theme_image("int");
    EXPECT_EQ(image.data, nullptr) << "4 bytes read as image";
    EXPECT_EQ(image.size, 0u);
    EXPECT_EQ(image.frames, 1u);
    EXPECT_EQ(styles.get_theme_string("zeros"), "");
    EXPECT_TRUE(missing_keys.empty());
}

TEST_F(ThemeTest, AKeyFoundNowhereReadsEmptyAndIsReported) {
    theme styles(nullptr);
    EXPECT_EQ(styles.get_theme_color("no_such_key"), vec4());
    EXPECT_EQ(styles.get_theme_string("no_such_key"), "");
    EXPECT_EQ(styles.get_theme_float("no_such_key"), 0.0f);
    EXPECT_EQ(styles.get_theme_int("no_such_key"), 0);
    EXPECT_FALSE(styles.get_theme_flag("no_such_key"));
    EXPECT_EQ(styles.get_theme_image("no_such_key").size, 0u);
    theme_style const empty = styles.get_theme_style("no_such_key");
    EXPECT_TRUE(empty.data.empty());
    EXPECT_EQ(empty.color, vec4());
#ifdef NDEBUG
    EXPECT_TRUE(missing_keys.empty()) << "nothing reported without assertions";
#else
    EXPECT_EQ(missing_keys.size(), 7u);
    EXPECT_EQ(missing_keys.front(), "no_such_key");
#endif
}

#if !defined(NDEBUG) && GTEST_HAS_DEATH_TEST
// Uses no fixture, because with the recorder installed the original hook would not run and the
// process would not die. The threadsafe style starts the test program anew for the dying child.
TEST(ThemeAssertion, AMissingKeyStopsBuildsWithAssertions) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    theme styles(nullptr);
    EXPECT_DEATH(styles.get_theme_color("no_such_key"), "Style not found");
}
#endif

// Records the text at the address that theme_changed carries.
class styled_widget : public event_object {
public:
    // The body runs after the members are built, so `addresses` exists by the time a change can
    // reach on_theme.
    styled_widget() {
        lxsdk::ui::bind_event(this, event_type::theme_changed, &styled_widget::on_theme, this);
    }

    void on_theme(event_info const& info) {
        // The event carries the key as an integer. strcmp needs the text behind it to be alive and
        // zero-terminated, as the literals used here are.
        auto const* key = reinterpret_cast<char const*>(static_cast<std::uintptr_t>(info.value));
        addresses.push_back(key);
        if (std::strcmp(key, "button_back_image") == 0)
            image_key_changes++;
    }

    theme styles{this};
    std::vector<char const*> addresses;
    int image_key_changes = 0;
};

TEST_F(ThemeTest, ThemeChangedCarriesTheAddressOfTheKey) {
    // Held in variables because the checks compare pointers, and two equal literals need not share
    // one address. The colour's key is written inline, so its entry is counted but not compared.
    char const* const image_key = "button_back_image";
    char const* const alias = "label_font_size";
    styled_widget widget;

    widget.styles.set_theme_style(image_key, image_stream{});
    widget.styles.set_theme_style("button_color_normal", vec4(1, 1, 1, 1));
    widget.styles.link(alias, "label_path_font_size");

    ASSERT_EQ(widget.addresses.size(), 3u);
    EXPECT_EQ(widget.addresses[0], image_key);
    EXPECT_EQ(widget.addresses[2], alias) << "a link reports the alias";
    EXPECT_EQ(widget.image_key_changes, 1);
}

TEST_F(ThemeTest, InnerWidgetsCanReadAnotherThemesOwnStyles) {
    theme outer(nullptr);
    theme inner(nullptr);
    inner.use_styles_of(outer);
    // Set after use_styles_of, so the inner theme must look into the outer one at each read; a
    // copy taken when the two were joined would miss this colour.
    outer.set_theme_style("input_font_color", vec4(0, 1, 0, 1));
    EXPECT_EQ(inner.get_theme_color("input_font_color"), vec4(0, 1, 0, 1));
    EXPECT_EQ(inner.get_theme_float("input_font_size"), 12.0f) << "then the shared tables";
}

// Each step is hash * 33 + byte, from 5381. For 0xFF that is 177573 - 1 = 177572; an unsigned byte
// would give 177828. The long key needs the cut to 32 bits even where size_t has 64.
TEST(ThemeKeyHash, IsThirtyTwoBitDjb2OverSignedBytes) {
    struct {
        char const* why;
        string_view key;
        std::size_t expected;
    } const cases[] = {
        {"empty key: the seed", "", 5381},
        {"short key", "abc", 193485963},
        {"a byte above 0x7F counts as negative", "\xFF", 177572},
        {"long key wraps at 2^32", "default_back_color", 1689766648},
    };
    for (auto const& c : cases)
        EXPECT_EQ(style_map::hasher{}(c.key), c.expected) << c.why;
}

} // namespace
