/*
 * Checks the text operations of file_path that behave alike on both systems: joining, splitting,
 * adding an extension and converting from and to UTF-8. No file is touched; the paths are plain
 * text. The tables are written with '/' and pass through on_this_system, so that both the input
 * and the expected text use the separator of the running platform.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "lxsdk/filesystem/file_path.h"

using lxsdk::filesystem::file_path;
using lxsdk::utils::string_view;

namespace {

// The cases below are written with '/'; on Windows every one of them reads '\\'.
std::string on_this_system(char const* path) {
    std::string text(path);
#ifdef _WIN32
    // The expected texts need this as much as the inputs, since to_string gives backslashes on
    // Windows.
    for (char& c : text)
        if (c == '/')
            c = '\\';
#endif
    return text;
}

TEST(FilePath, Append) {
    struct {
        char const* base;
        char const* other;
        char const* expected;
        char const* why;
    } const cases[] = {
        {"C:/a", "/x", "C:/a/x", "the other path's leading separator is dropped"},
        {"C:/a/", "x", "C:/a/x", "no second separator after a trailing one"},
        {"C:/a", "x", "C:/a/x", "one separator between"},
        {"", "x", "x", "nothing in front of an empty path"},
        {"", "/x", "x", "an empty path takes the other without its separator"},
        {"C:/a", "", "C:/a", "appending nothing adds no separator"},
    };
    for (auto const& c : cases) {
        // The base is const and append hands back the joined path as its result.
        file_path const base(on_this_system(c.base));
        EXPECT_EQ(base.append(file_path(on_this_system(c.other))).to_string(),
                  on_this_system(c.expected))
            << c.why;
    }
}

TEST(FilePath, StemFileNameAndExtension) {
    // One trailing separator is ignored before the split, so "C:/a/b/" gives "C:/a" and "b". The
    // extension is what follows the last dot of the file name: "b.tar.gz" gives "gz", the dot in
    // the folder "a.b" does not count for "c", and ".hidden" is all extension with an empty name
    // before it.
    struct {
        char const* path;
        char const* stem;
        char const* name;
        char const* name_without_extension;
        char const* extension;
    } const cases[] = {
        {"C:/a/b/", "C:/a", "b", "b", ""},
        {"C:/a", "C:", "a", "a", ""},
        {"name", "", "name", "name", ""},
        {"", "", "", "", ""},
        {"C:/a/b.tar.gz", "C:/a", "b.tar.gz", "b.tar", "gz"},
        {"C:/a.b/c", "C:/a.b", "c", "c", ""},
        {"C:/a/c.PNG", "C:/a", "c.PNG", "c", "PNG"},
        {"C:/a.b/", "C:", "a.b", "a", ""},
        {"C:/a/.hidden", "C:/a", ".hidden", "", "hidden"},
    };
    for (auto const& c : cases) {
        file_path const path(on_this_system(c.path));
        EXPECT_EQ(path.stem().to_string(), on_this_system(c.stem)) << c.path;
        // Names and extensions hold no separator, so they are compared as written.
        EXPECT_EQ(path.file_name().to_string(), c.name) << c.path;
        EXPECT_EQ(path.file_name(false).to_string(), c.name_without_extension) << c.path;
        EXPECT_EQ(path.extension(), c.extension) << c.path;
    }
}

TEST(FilePath, AddExtensionAppendsADotAndTheText) {
    EXPECT_EQ(file_path(on_this_system("C:/a/b")).add_extension("png").to_string(),
              on_this_system("C:/a/b.png"));
    EXPECT_EQ(file_path(on_this_system("C:/a/b.txt")).add_extension("png").to_string(),
              on_this_system("C:/a/b.txt.png"));
}

// The literal is split before "c" and "d" because a hex escape would take those letters in as
// further digits.
TEST(FilePath, Utf8TextRoundTrips) {
    // "Ünïcödé 😀.png": two-, three- and four-byte forms.
    std::string const name = "\xC3\x9Cn\xC3\xAF"
                             "c\xC3\xB6"
                             "d\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80.png";
    file_path const path(name);
    EXPECT_EQ(path.to_string(), name);
    // Takes off the 4 bytes of ".png"; the longer UTF-8 forms before it must come through
    // unchanged.
    EXPECT_EQ(path.file_name(false).to_string(), name.substr(0, name.size() - 4));
    EXPECT_EQ(file_path("a").add_extension("\xC3\xA9t\xC3\xA9").extension(), "\xC3\xA9t\xC3\xA9");
}

TEST(FilePath, TextEndsAtTheFirstZeroByte) {
    // The explicit length carries the zero byte into the view: 5 bytes go in and the 2 before the
    // zero are kept. The extension below goes from 8 bytes to 3.
    EXPECT_EQ(file_path(string_view("ab\0cd", 5)).to_string(), "ab");
    EXPECT_EQ(file_path("a").add_extension(string_view("png\0junk", 8)).to_string(), "a.png");
}

TEST(FilePath, InvalidUtf8IsRefused) {
    // A byte that UTF-8 never uses, a two-byte form cut off after its first byte, and an encoded
    // surrogate, which UTF-8 does not allow.
    for (char const* bytes : {"\xFF", "a\xC3", "\xED\xA0\x80"}) {
        // Written out instead of using EXPECT_THROW because the message is checked as well as the
        // type.
        try {
            file_path{bytes};
            ADD_FAILURE() << "accepted";
        } catch (std::range_error const& e) {
            EXPECT_STREQ(e.what(), "bad conversion");
        }
        EXPECT_THROW(file_path("a").add_extension(bytes), std::range_error);
    }
}

} // namespace
