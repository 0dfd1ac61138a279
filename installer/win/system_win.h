#pragma once

#include <cstdint>

#include "lxsdk/filesystem/file_path.h"

// As <windows.h> declares it (STRICT), so that callers need not include it.
struct HRSRC__;

namespace installer {

// Results of write_resource_file; the installation multiplies them by ten for a slot's code.
enum resource_write : int {
    resource_written = 0,
    resource_load_failed = 3,
    resource_file_create_failed = 4,
    resource_file_write_failed = 5,
};

// Writes one RT_RCDATA resource of the program's module to target, replacing a file there.
int write_resource_file(lxsdk::filesystem::file_path const& target, HRSRC__* resource);

// The maker folder inside a host's plug-in folder.
lxsdk::filesystem::file_path get_plugin_folder(lxsdk::filesystem::file_path const& plugin_folder);

// Test hook: what unpacks the panel-script package into a script folder (the package
// reader unless replaced); answers the one it replaced.
using package_unpacker = int (*)(void const* data, std::uint64_t size,
                                 lxsdk::filesystem::file_path const& destination);
package_unpacker set_package_unpacker(package_unpacker unpacker);

} // namespace installer
