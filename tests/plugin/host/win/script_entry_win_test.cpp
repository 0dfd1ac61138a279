// The status script with the real images: decoding, resizing and encoding them needs the
// platform's codecs.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "plugin/data/effects_settings.h"
#include "plugin/host/script_entry.h"
#include "tests/plugin/host/script_arguments.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::script_arguments;
using test_support::untouched_result;

std::uint32_t big_endian(std::uint8_t const* at) {
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 |
           at[3];
}

// Width and height from the PNG header.
std::pair<std::uint32_t, std::uint32_t> png_size(std::vector<std::uint8_t> const& png) {
    static std::uint8_t const signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (png.size() < 24 || !std::equal(std::begin(signature), std::end(signature), png.begin()) ||
        std::string(png.begin() + 12, png.begin() + 16) != "IHDR")
        return {0, 0};
    return {big_endian(&png[16]), big_endian(&png[20])};
}

TEST(ScriptStatusImages, TheSixButtonImagesAtAQuarterOfTheirSize) {
    auto const images = ScriptEntry::status_images();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes;
    for (auto const& png : images)
        sizes.push_back(png_size(png));
    EXPECT_EQ(sizes, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{
                         {28, 112}, {28, 84}, {28, 84}, {28, 84}, {28, 84}, {18, 18}}));
}

TEST(ScriptStatusImages, RequestStatusHandsOutTheScriptWithTheStoredChord) {
    lxsdk::filesystem::testing::temp_folder folder;
    auto const file = folder / "effects_settings";
    EffectsSettings stored;
    stored.shortcut = 3;
    struct {
        char const* why;
        bool write_file;
        char const* first_line;
    } const cases[] = {
        {"no settings file", false, "var shortcutValue = 0;\n"},
        {"a stored chord", true, "var shortcutValue = 3;\n"},
    };
    std::string const images = ScriptEntry::status_script(0, ScriptEntry::status_images())
                                   .substr(std::string("var shortcutValue = 0;\n").size());
    for (auto const& c : cases) {
        if (c.write_file) {
            ASSERT_TRUE(stored.save(file));
        }
        ScriptValue result = untouched_result();
        script_arguments arguments{"requeststatus"};
        ASSERT_EQ(ScriptEntry(nullptr, file).execute(arguments.data(), arguments.count(), &result),
                  script_api::no_error)
            << c.why;
        ASSERT_EQ(result.type, script_value_type::script) << c.why;
        EXPECT_EQ(std::string(result.value.text), c.first_line + images) << c.why;
        ScriptEntry::free_result(result.value.text);
    }
}

} // namespace
