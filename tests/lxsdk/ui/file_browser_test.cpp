// The default extension a save dialog gives a typed name, taken from the first filter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lxsdk/ui/file_browser.h"

namespace {

TEST(FileBrowser, DefaultExtensionComesFromThePatternAfterItsFirstTwoCharacters) {
    struct row {
        std::string pattern;
        std::string extension;
        char const* reason;
    };
    std::vector<row> const rows{
        {"*.png", "png", "the usual form"},
        {"*.jpeg", "jpeg", "longer extensions whole"},
        {"*.", "", "nothing after the dot"},
        {"*", "", "shorter than two characters: no extension, no out-of-range cut"},
        {"", "", "an empty pattern"},
    };
    for (auto const& r : rows)
        EXPECT_EQ(lxsdk::filesystem::file_browser::default_extension(r.pattern), r.extension)
            << r.reason;
}

} // namespace
