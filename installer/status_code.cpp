#include "installer/status_code.h"

#include <algorithm>
#include <initializer_list>

namespace installer {

namespace {

char const* const corrupt = ").\n - The installer file may be corrupt.";
char const* const check_rights = ").\n - Make sure that After Effects is closed\n"
                                 " - Make sure you have enough disk space.\n"
                                 " - Make sure you have administrative privileges.";

struct error_row {
    std::initializer_list<int> codes;
    char const* before;
    char const* after;
};

// The codes from 210 on belong to an assets step and a second package that this system's
// installers do not have; the texts are kept so that every code either installer family
// ever reported reads the same. "Unkown" is the spelling users have always seen.
error_row const error_rows[] = {
    {{20, 30}, "Could not load the plugin file from the installer (Error code: ", corrupt},
    {{40, 50, 401}, "Could not create the plugin file (Error code: ", check_rights},
    {{60, 110, 111, 112, 130},
     "Could not load the script file from the installer (Error code: ",
     corrupt},
    {{120, 131}, "Could not create the script files (Error code: ", check_rights},
    {{121, 122, 123, 124, 200},
     "Could not decompress the script files correctly (Error code: ",
     corrupt},
    {{210, 211, 212, 230},
     "Could not load the assets file from the installer (Error code: ",
     corrupt},
    {{220, 231},
     "Could not create assets files (Error code: ",
     ").\n - Make sure you have enough disk space.\n"
     " - Make sure you have administrative privileges."},
    {{221, 222, 223, 224, 300}, "Could not decompress the assets files correctly (", corrupt},
    {{400}, "Authorization request was denied (Error code: ", ")."},
    {{1000},
     "Could not find the installer package (Error code: ",
     ").\n - Please download the installer again."},
    {{1001}, "Could not find the installer package (Error code: ", corrupt},
};

} // namespace

std::string get_error_text(int status) {
    char const* before = "Unkown error (";
    char const* after = ").";
    for (error_row const& row : error_rows) {
        if (std::find(row.codes.begin(), row.codes.end(), status) != row.codes.end()) {
            before = row.before;
            after = row.after;
            break;
        }
    }
    return before + std::to_string(status) + after;
}

} // namespace installer
