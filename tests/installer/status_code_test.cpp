/*
 * Checks the texts of get_error_text against a table that groups the codes sharing one wording. A
 * row spells out the whole message for its first code, and with_code derives the messages for the
 * others by swapping the number. The test therefore pins both the wording of a group and that a
 * message names the very code asked for, not the first of its group.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/status_code.h"

namespace {

// The codes must not be empty, because the test takes front(), and first_code_text must hold that
// first code in decimal digits.
struct error_row {
    std::vector<int> codes;
    char const* first_code_text;
};

// Each row of the message table, with the whole message of its first code written out.
// These are the words users see and support looks up, down to the "Unkown".
error_row const rows[] = {
    {{20, 30},
     "Could not load the plugin file from the installer (Error code: 20).\n"
     " - The installer file may be corrupt."},
    {{40, 50, 401},
     "Could not create the plugin file (Error code: 40).\n"
     " - Make sure that After Effects is closed\n"
     " - Make sure you have enough disk space.\n"
     " - Make sure you have administrative privileges."},
    {{60, 110, 111, 112, 130},
     "Could not load the script file from the installer (Error code: 60).\n"
     " - The installer file may be corrupt."},
    {{120, 131},
     "Could not create the script files (Error code: 120).\n"
     " - Make sure that After Effects is closed\n"
     " - Make sure you have enough disk space.\n"
     " - Make sure you have administrative privileges."},
    {{121, 122, 123, 124, 200},
     "Could not decompress the script files correctly (Error code: 121).\n"
     " - The installer file may be corrupt."},
    {{210, 211, 212, 230},
     "Could not load the assets file from the installer (Error code: 210).\n"
     " - The installer file may be corrupt."},
    {{220, 231},
     "Could not create assets files (Error code: 220).\n"
     " - Make sure you have enough disk space.\n"
     " - Make sure you have administrative privileges."},
    {{221, 222, 223, 224, 300},
     "Could not decompress the assets files correctly (221).\n"
     " - The installer file may be corrupt."},
    {{400}, "Authorization request was denied (Error code: 400)."},
    {{1000},
     "Could not find the installer package (Error code: 1000).\n"
     " - Please download the installer again."},
    {{1001},
     "Could not find the installer package (Error code: 1001).\n"
     " - The installer file may be corrupt."},
    // Neither a code of a row nor one near a row's codes.
    {{7, 0, 1, 2, 21, 100, 101, 113, 125, 132, 402, 999, 1002, -5}, "Unkown error (7)."},
};

// Replaces the first place where the old number stands, so those digits must not occur earlier in
// the text. For the row of 40, with_code(text, 40, 401) turns "(Error code: 40)" into "(Error
// code: 401)". A text without the number makes replace throw std::out_of_range, since find then
// gives npos.
std::string with_code(std::string text, int from, int to) {
    std::string const old_code = std::to_string(from);
    auto const at = text.find(old_code);
    return text.replace(at, old_code.size(), std::to_string(to));
}

TEST(ErrorText, EveryCodeReadsAsItsRow) {
    for (error_row const& row : rows) {
        int const first = row.codes.front();
        EXPECT_EQ(installer::get_error_text(first), row.first_code_text);
        for (int code : row.codes)
            EXPECT_EQ(installer::get_error_text(code), with_code(row.first_code_text, first, code))
                << "code " << code;
    }
}

} // namespace
