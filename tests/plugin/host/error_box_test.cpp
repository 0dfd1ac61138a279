/*
 * Checks the caption and the text of the error box as plain strings, without showing a window.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "plugin/host/error_box.h"

namespace {

TEST(error_box, CaptionNamesThePlugin) {
    EXPECT_EQ(error_box_caption(), "Quorvel exception");
}

TEST(error_box, TextIsTheMessageOrTheGenericSentence) {
    std::runtime_error const dialog("unable to display the file dialog box");
    std::runtime_error const empty("");
    // Used as a format, %s would ask for an argument that nobody passes.
    std::runtime_error const percent("100% of %s");
    struct {
        // Null stands for a caught object that is not a std::exception and so has no message.
        std::exception const* error;
        std::string expected;
        char const* why;
    } const cases[] = {
        {&dialog, "unable to display the file dialog box", "a standard exception's message"},
        {&empty, "", "an empty message stays empty, not the generic text"},
        {&percent, "100% of %s", "the message is shown, never used as a format"},
        {nullptr, "Quorvel has encountered an unrecoverable error.", "anything else"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(error_box_text(c.error), c.expected) << c.why;
}

} // namespace
