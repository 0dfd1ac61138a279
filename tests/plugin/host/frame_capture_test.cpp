#include <gtest/gtest.h>

#include <string>

#include "lxsdk/base/text.h"
#include "plugin/host/frame_capture.h"

namespace {

TEST(CaptureFileName, JoinsTheNamesThatExistWithTheTimeStamp) {
    struct {
        char const* project;
        char const* comp;
        char const* expected;
    } const cases[] = {
        {"Shot", "Main", "Shot_Main_2015-06-30_17.05.09.png"},
        {"Unknown", "Main", "Unknown_Main_2015-06-30_17.05.09.png"},
        {"", "Main", "Main_2015-06-30_17.05.09.png"},
        {"Shot", "", "Shot_2015-06-30_17.05.09.png"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(capture_file_name(c.project, c.comp, "2015-06-30_17.05.09"), c.expected)
            << c.project << " / " << c.comp;
}

TEST(CaptureFileName, NamesCannotLeaveTheCaptureFolderOrHideInAStream) {
    struct {
        std::string name;
        std::string expected;
        char const* why;
    } const cases[] = {
        {"../up", ".._up", "a separator would climb out of the folder"},
        {"a\\b/c", "a_b_c", "either separator would name a sub-folder"},
        {"Main:stream", "Main_stream", "a colon names an alternate data stream"},
        {"*?\"<>|", "______", "every reserved character"},
        {std::string("tab\there\x01\x7F", 10), "tab_here__", "control characters"},
        {std::string("zero\0byte", 9), "zero_byte", "a zero byte would cut the name"},
        {"Comp. .", "Comp___", "trailing dots and blanks, which Windows drops"},
        {"v1.2 final", "v1.2 final", "dots and blanks inside stay"},
        {"Blur \xC3\xA9t\xC3\xA9", "Blur \xC3\xA9t\xC3\xA9", "text beyond ASCII stays"},
        {"NUL.backup", "_NUL.backup", "a device word before the first dot opens the device"},
        {"con .x", "_con .x", "in any case, with blanks before the dot"},
        {"COM1", "_COM1", "a numbered device"},
        {"LPT\xC2\xB9", "_LPT\xC2\xB9", "a superscript digit counts too"},
        {"COM10", "COM10", "no device has two digits"},
        {"Console.x", "Console.x", "a word that only begins with one"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(capture_name_part(c.name), c.expected) << c.why;
    EXPECT_EQ(capture_file_name("Shot.", "C:/x", "T"), "Shot__C__x_T.png");
}

TEST(CaptureFileName, FitsIn255BytesWithItsTimeNumberAndExtensionWhole) {
    std::string const four_bytes = "\xF0\x9F\x98\x80";
    auto const repeated = [](std::string const& text, int count) {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += text;
        return out;
    };
    struct {
        std::string project;
        std::string comp;
        int number;
        char const* why;
    } const cases[] = {
        {"Shot", std::string(250, 'C'), 1, "a long composition name"},
        {std::string(250, 'P'), std::string(250, 'C'), 1, "both long: each keeps its half"},
        {repeated(four_bytes, 200), "Main", 12, "characters of four bytes, never cut"},
        {"NUL." + std::string(300, 'x'), "", 1, "a device word and a long name"},
    };
    for (auto const& c : cases) {
        std::string const name =
            capture_file_name(c.project, c.comp, "2015-06-30_17.05.09", c.number);
        EXPECT_NO_THROW(lxsdk::utils::to_wstring(name)) << c.why << ": a character cut";
        EXPECT_LE(name.size(), 255u) << c.why << ": " << name;
        EXPECT_GE(name.size(), 252u) << c.why << ": the room is used";
        std::string const tail = c.number > 1
                                     ? "_2015-06-30_17.05.09_" + std::to_string(c.number) + ".png"
                                     : "_2015-06-30_17.05.09.png";
        EXPECT_EQ(name.substr(name.size() - tail.size()), tail) << c.why;
        EXPECT_EQ(name.substr(0, 1),
                  c.project.substr(0, 4) == "NUL." ? "_" : c.project.substr(0, 1))
            << c.why;
    }
    EXPECT_EQ(capture_file_name(std::string(250, 'P'), std::string(250, 'C'), "T"),
              std::string(124, 'P') + "_" + std::string(124, 'C') + "_T.png")
        << "the parts share the room evenly";
}

TEST(AspectCorrectedWidth, ScalesTruncatesAndNeverGoesBelowOne) {
    struct {
        std::int32_t width;
        host::ratio aspect;
        std::int32_t expected;
        char const* why;
    } const cases[] = {
        {720, {10, 11}, 654, "654.5 truncated"},
        {720, {1, 1}, 720, "square pixels"},
        {1440, {2, 1}, 2880, "wide pixels"},
        {720, {0, 1}, 720, "a zero numerator counts as square"},
        {720, {-3, 2}, 720, "a negative numerator counts as square"},
        {720, {3, 0}, 720, "a zero denominator counts as square"},
        {1, {1, 3}, 1, "a third of a pixel is still one"},
        {2000000000, {4, 1}, 2147483520, "a width beyond 32 bits stops at the largest"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(aspect_corrected_width(c.width, c.aspect), c.expected) << c.why;
}

} // namespace
