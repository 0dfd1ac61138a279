#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "lxsdk/filesystem/file_path.h"

using lxsdk::filesystem::file_path;
using lxsdk::utils::string_view;

namespace {

TEST(FilePath, Utf8TextRoundTrips) {
    // "Ünïcödé 😀.png": two-, three- and four-byte forms.
    std::string const name = "\xC3\x9Cn\xC3\xAF"
                             "c\xC3\xB6"
                             "d\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80.png";
    file_path const path(name);
    EXPECT_EQ(path.to_string(), name);
    EXPECT_EQ(path.file_name(false).to_string(), name.substr(0, name.size() - 4));
    EXPECT_EQ(file_path("a").add_extension("\xC3\xA9t\xC3\xA9").extension(), "\xC3\xA9t\xC3\xA9");
}

TEST(FilePath, TextEndsAtTheFirstZeroByte) {
    EXPECT_EQ(file_path(string_view("ab\0cd", 5)).to_string(), "ab");
    EXPECT_EQ(file_path("a").add_extension(string_view("png\0junk", 8)).to_string(), "a.png");
}

TEST(FilePath, InvalidUtf8IsRefused) {
    for (char const* bytes : {"\xFF", "a\xC3", "\xED\xA0\x80"}) {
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
