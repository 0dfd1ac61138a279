#pragma once

#include <string>

namespace installer {

// Per-slot outcome of an install run. Both installers report these, and the wizard turns
// them into its messages through get_error_text; they are part of what the installers
// share, so the values never change.
enum status_code : int {
    not_attempted = 0,
    installing = 1,
    installed = 2,
    plugin_resource_missing = 20,
    plugin_resource_load_failed = 30,
    plugin_file_create_failed = 40,
    plugin_file_write_failed = 50,
    package_resource_failed = 60,
    // Plus the package reader's non-zero result.
    package_reader_failed = 100,
    authorization_denied = 400,
    plugin_copy_failed = 401,
};

// The message shown for a failed slot: the cause with the code in decimal, then what the
// user can do about it.
std::string get_error_text(int status);

} // namespace installer
