/*
 * Pins down the settings file byte by byte, together with the defaults used when nothing is
 * stored. The helpers build a file as an 8-byte header followed by records, each made of a 4-byte
 * tag, a 4-byte length and that many bytes. Reading tests write such bytes, load them over
 * known_settings() and compare the whole object, so a field that should have been kept is checked
 * as well. Saving tests compare the written bytes or load them back, and also make the save fail.
 * load_shortcut is tested apart from load because it treats repeated records differently.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "lxsdk/filesystem/files.h"
#include "plugin/data/effects_settings.h"
#include "tests/support/temp_folder.h"

using lxsdk::filesystem::file_path;
using namespace lxsdk::filesystem::testing;

namespace {

// The length is given because the text holds zero bytes, at the first of which a plain literal
// would end. It is defined ahead of the encoded constants below, which are built from it during
// static initialization.
std::string const header("LXCFH\0\0\x01", 8);

// One entry before encoding. The length is not stored here: encode takes it from bytes, so a
// record shorter or longer than its field is made by giving other bytes.
struct record {
    std::uint32_t tag;
    std::string bytes;
};

// Copies the value in the machine's own byte order.
std::string u32(std::uint32_t value) {
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// The cast keeps the bit pattern, so -1 becomes four bytes of 0xff.
std::string i32(std::int32_t value) {
    return u32(static_cast<std::uint32_t>(value));
}

std::string i64(std::int64_t value) {
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &value, 8);
    return bytes;
}

// A record with a 4-byte value takes 12 bytes, so encode({{2, i32(3)}}) gives 8 + 12 = 20.
std::string encode(std::vector<record> const& records) {
    std::string file = header;
    for (auto const& r : records)
        file += u32(r.tag) + u32(static_cast<std::uint32_t>(r.bytes.size())) + r.bytes;
    return file;
}

// Values that differ from every default, so that a field the reader fails to keep shows.
EffectsSettings known_settings() {
    EffectsSettings settings;
    settings.ui_color = 1;
    settings.shortcut = 2;
    settings.save_location = "before";
    settings.full_resolution = true;
    // A fixed time, since a new object starts with the current one, and two objects made in
    // different seconds would not compare equal.
    settings.news_time = 1'700'000'000;
    return settings;
}

} // namespace

// Stands outside the unnamed namespace so that GoogleTest finds it by argument-dependent lookup,
// which searches the namespace of EffectsSettings.
void PrintTo(EffectsSettings const& s, std::ostream* out) {
    *out << "{ui_color " << s.ui_color << ", shortcut " << s.shortcut << ", save_location \""
         << s.save_location << "\", full_resolution " << s.full_resolution << ", news_time "
         << s.news_time << "}";
}

namespace {

// Gives each test a folder of its own. folder is declared before path because members are
// initialized in that order and path is built from it.
class EffectsSettingsFile : public ::testing::Test {
protected:
    temp_folder folder;
    file_path const path = folder / "effects_settings";
};

// One file and its expected effect. The lambdas capture nothing, so they convert to the plain
// function pointer.
struct read_case {
    char const* what;
    std::string file;
    void (*expect)(EffectsSettings&); // turns known_settings() into what the read gives
};

// The real file layout, with the other fields at values that stand out.
std::string const everything = encode({{1, i32(0)},
                                       {2, i32(3)},
                                       {3, std::string("D:\\caps\0", 8)},
                                       {4, std::string(1, '\0')},
                                       {5, i64(-42)}});

// An empty file text stands for a missing file. In expect, a case changes the fields that the read
// should change; whatever it leaves alone must keep its value from known_settings().
std::vector<read_case> const read_cases = {
    {"all five records", everything,
     [](EffectsSettings& s) {
         // All five values differ from those in known_settings(), so a record that was not read
         // would show.
         s.ui_color = 0;
         s.shortcut = 3;
         s.save_location = "D:\\caps";
         s.full_resolution = false;
         s.news_time = -42;
     }},
    {"only the chord: Shift+Tab, every other field kept", encode({{2, i32(3)}}),
     [](EffectsSettings& s) { s.shortcut = 3; }},
    {"the header alone", header, [](EffectsSettings&) {}},
    {"a foreign header", "LXCFH\0\0\x02" + everything.substr(8), [](EffectsSettings&) {}},
    {"no file at all", "", [](EffectsSettings&) {}},
    {"records of other tags are skipped", encode({{9, "xyz"}, {2, i32(1)}, {77, ""}}),
     [](EffectsSettings& s) { s.shortcut = 1; }},
    {"a repeated tag: the later record wins", encode({{2, i32(1)}, {2, i32(3)}}),
     [](EffectsSettings& s) { s.shortcut = 3; }},
    {"records longer than their field give their first bytes",
     encode({{2, i32(3) + "junk"}, {4, std::string("\0\x01", 2)}, {5, i64(7) + "x"}}),
     [](EffectsSettings& s) {
         // The first 4 of 8 bytes give 3, the first of 2 gives false, and the first 8 of 9 give 7.
         // The surplus must be skipped by the record's length, or the next head would be read from
         // the wrong place.
         s.shortcut = 3;
         s.full_resolution = false;
         s.news_time = 7;
     }},
    // Each short record is followed by another one, whose head the reader must not mistake
    // for the rest of the field.
    {"records shorter than their field are skipped",
     encode({{1, std::string(3, '\0')}, {2, "\x03"}, {4, ""}, {5, i32(9)}, {2, i32(0)}}),
     [](EffectsSettings& s) { s.shortcut = 0; }},
    {"a short record at the very end of the file is skipped", encode({{5, "\x01\x02\x03"}}),
     [](EffectsSettings&) {}},
    {"a colour scheme of 2 reads as dark", encode({{1, i32(2)}}),
     [](EffectsSettings& s) { s.ui_color = 0; }},
    {"a colour scheme of -1 reads as dark", encode({{1, i32(-1)}}),
     [](EffectsSettings& s) { s.ui_color = 0; }},
    {"a colour scheme of 1 is light", encode({{1, i32(1)}}),
     [](EffectsSettings& s) { s.ui_color = 1; }},
    {"a chord out of range is kept: it only disables the chord", encode({{2, i32(7)}}),
     [](EffectsSettings& s) { s.shortcut = 7; }},
    {"any non-zero byte turns full resolution on", encode({{4, "\x05"}}),
     [](EffectsSettings& s) { s.full_resolution = true; }},
    {"the capture folder ends at a zero byte inside the record",
     encode({{3, std::string("C:\\a\0C:\\b\0", 10)}}),
     [](EffectsSettings& s) { s.save_location = "C:\\a"; }},
    {"a capture folder without a zero byte ends with its record",
     encode({{3, "C:\\nozero"}, {2, i32(1)}}),
     [](EffectsSettings& s) {
         // The next record's tag follows the text directly, so the length has to end it. The chord
         // of 1 shows that reading went on at the right place.
         s.save_location = "C:\\nozero";
         s.shortcut = 1;
     }},
    {"an empty capture folder record", encode({{3, std::string("\0", 1)}}),
     [](EffectsSettings& s) { s.save_location = ""; }},
    {"a capture folder record of length 0", encode({{3, ""}}),
     [](EffectsSettings& s) { s.save_location = ""; }},
    {"a capture folder that is not UTF-8 is not taken",
     encode({{3, std::string("C:\\\xff\xfe\0", 6)}, {2, i32(1)}}),
     [](EffectsSettings& s) { s.shortcut = 1; }},
    {"a UTF-8 capture folder", encode({{3, std::string("C:\\Caf\xc3\xa9\0", 8)}}),
     [](EffectsSettings& s) { s.save_location = "C:\\Caf\xc3\xa9"; }},
    {"a truncated last record ends the reading before it",
     encode({{2, i32(1)}}) + u32(1) + u32(4) + "\x01", [](EffectsSettings& s) { s.shortcut = 1; }},
};

TEST_F(EffectsSettingsFile, ReadsEachRecordIntoItsFieldAndKeepsTheRest) {
    for (auto const& c : read_cases) {
        SCOPED_TRACE(c.what);
        // The cases share one path, so the file of the case before has to go.
        if (c.file.empty())
            std::filesystem::remove(std_path(path));
        else
            write_file(path, c.file);
        // Both objects start from the same values and just one goes through load, so a field
        // changed without reason fails the comparison too.
        EffectsSettings expected = known_settings();
        c.expect(expected);
        EffectsSettings settings = known_settings();
        settings.load(path);
        EXPECT_EQ(settings, expected);
    }
}

TEST_F(EffectsSettingsFile, WritesTheFiveRecordsInOrderWithTheTextsZero) {
    EffectsSettings settings = known_settings();
    settings.save_location = "C:\\x";
    // Eight different bytes, so that a swapped or shortened value cannot pass.
    settings.news_time = 0x0102030405060708;
    ASSERT_TRUE(settings.save(path));
    EXPECT_EQ(read_file(path), encode({{1, i32(1)},
                                       {2, i32(2)},
                                       {3, std::string("C:\\x\0", 5)},
                                       {4, "\x01"},
                                       {5, i64(0x0102030405060708)}}));
    // The temporary file must not stay behind after a save that worked.
    EXPECT_FALSE(exists(folder / "effects_settings.tmp"));
}

TEST_F(EffectsSettingsFile, CaptureFolderRoundTripsAtEveryLength) {
    // 200 one-byte letters and 50 two-byte ones make 300 bytes but 250 characters. A length
    // counted in characters, or kept in a single byte, would therefore show.
    std::string three_hundred(200, 'a');
    for (int i = 0; i < 50; ++i)
        three_hundred += "\xc3\xa9"; // two bytes each
    struct {
        char const* what;
        std::string text;
    } const cases[] = {
        {"empty: one zero byte", ""},
        {"300 bytes of UTF-8", three_hundred},
        {"a path with separators", "C:\\Users\\x\\Captures"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        EffectsSettings written = known_settings();
        written.save_location = c.text;
        ASSERT_TRUE(written.save(path));
        std::string const file = read_file(path);
        // The third record starts after the header and two 12-byte records.
        ASSERT_GE(file.size(), 40u);
        // The third record's tag is at 8 + 12 + 12 = 32 and its length at 36. The length counts
        // the closing zero byte: 1 for the empty text, 301 for the 300 bytes.
        EXPECT_EQ(file.substr(32, 4), u32(3));
        EXPECT_EQ(file.substr(36, 4), u32(static_cast<std::uint32_t>(c.text.size() + 1)));
        // Starts from the defaults, so the values in known_settings() can only have come from the
        // file.
        EffectsSettings read;
        read.load(path);
        EXPECT_EQ(read, written);
    }
}

TEST_F(EffectsSettingsFile, FailedSaveSaysSoAndLeavesTheOldFile) {
    write_file(path, everything);
    // The new content is built beside the file; when that cannot be, nothing is replaced.
    std::filesystem::create_directory(std_path(folder / "effects_settings.tmp"));
    // A folder holds the temporary name, so no file can be created there. The save has to report
    // that and leave the existing file byte for byte as it was.
    EXPECT_FALSE(known_settings().save(path));
    EXPECT_EQ(read_file(path), everything);

    // A missing data folder: no file, and no claim of one.
    file_path const nowhere = folder / "missing/effects_settings";
    // Save does not create the missing folder, and it must return false.
    EXPECT_FALSE(known_settings().save(nowhere));
    EXPECT_FALSE(exists(nowhere));
}

TEST_F(EffectsSettingsFile, SaveReplacesTheWholeOldContent) {
    // Longer than what is saved next and with a tag that the settings do not use, so neither a
    // leftover tail nor an old record carried over would go unnoticed.
    std::string const longer = encode({{3, std::string(500, 'z') + '\0'}, {9, "old"}});
    write_file(path, longer);
    EffectsSettings const settings = known_settings();
    ASSERT_TRUE(settings.save(path));
    // Header 8, two 4-byte values at 12 each, the folder at 8 + 7, the flag at 8 + 1 and the time
    // at 8 + 8, which makes 72 bytes.
    EXPECT_EQ(file_size(path), 8u + 12 + 12 + 8 + 7 + 9 + 16); // "before" and its zero byte
    EffectsSettings read;
    read.load(path);
    EXPECT_EQ(read, settings);
}

// Differs from load, where the later record of a tag wins: for chords 1 and 2 in one file, load
// keeps 2 and load_shortcut returns 1. A record too short for the value does not count as the
// first, and nullopt tells "nothing stored" apart from a stored 0.
TEST_F(EffectsSettingsFile, StoredChordIsTheFirstUsableTag2Record) {
    struct {
        char const* what;
        std::string file;
        std::optional<std::int32_t> expected;
    } const cases[] = {
        {"no file", "", std::nullopt},
        {"no tag 2", encode({{1, i32(1)}, {3, std::string("x\0", 2)}}), std::nullopt},
        {"a foreign header", "LXCFH\0\0\x02" + encode({{2, i32(1)}}).substr(8), std::nullopt},
        {"one tag 2", encode({{1, i32(1)}, {2, i32(3)}}), 3},
        {"the first of two", encode({{2, i32(1)}, {2, i32(2)}}), 1},
        {"a short one is passed over", encode({{2, "\x02"}, {2, i32(2)}}), 2},
        {"only a short one", encode({{2, std::string("\x02\0", 2)}}), std::nullopt},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.file.empty())
            std::filesystem::remove(std_path(path));
        else
            write_file(path, c.file);
        EXPECT_EQ(EffectsSettings::load_shortcut(path), c.expected);
    }
}

TEST(EffectsSettingsDefaults, DarkLeftCtrlSpaceReducedResolutionAndNewsFromNow) {
    auto const now = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    // The clock is read on both sides of the construction, so the default time can be checked
    // without a tolerance, even when a second passes in between.
    std::int64_t const before = now();
    EffectsSettings const settings;
    std::int64_t const after = now();
    EXPECT_EQ(settings.ui_color, 0);
    EXPECT_EQ(settings.shortcut, 0);
    EXPECT_FALSE(settings.full_resolution);
    EXPECT_GE(settings.news_time, before);
    EXPECT_LE(settings.news_time, after);
}

TEST(EffectsSettingsDefaults, CaptureFolderUnderTheBaseFolderElseTheDataFolder) {
    // The inputs are written with slashes, while the expected texts use the platform's own
    // separator, so the cases hold on every platform.
    std::string const sep(1, file_path::separator);
    struct {
        char const* what;
        file_path content;
        file_path app_data;
        std::string expected;
    } const cases[] = {
        {"the base folder of user content", "/base", "/appdata",
         sep + "base" + sep + "Lumivex" + sep + "Quorvel" + sep + "Capture"},
        {"a base folder with a trailing separator", "/base/", "/appdata",
         sep + "base" + sep + "Lumivex" + sep + "Quorvel" + sep + "Capture"},
        {"no base folder: inside the data folder", "", "/appdata",
         sep + "appdata" + sep + "Lumivex" + sep + "Quorvel" + sep + "Capture"},
        {"neither: no folder rather than one relative to the working folder", "", "", ""},
    };
    // A trailing separator must not be doubled. With both folders empty the result is an empty
    // text, because joining the rest onto nothing would give a relative path.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EffectsSettings::default_save_location(c.content, c.app_data), c.expected);
    }
}

TEST(EffectsSettingsDefaults, SettingsFileIsInTheDataFolder) {
    // append returns a new path and leaves data unchanged, which is why data can serve in both
    // checks.
    file_path const data = lxsdk::filesystem::get_common_app_data_folder().append("Lumivex");
    EXPECT_EQ(EffectsSettings::data_folder(), data);
    EXPECT_EQ(EffectsSettings::settings_file(), data.append("effects_settings"));
}

} // namespace
