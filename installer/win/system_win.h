#pragma once

#include <cstddef>
#include <cstdint>

#include "lxsdk/filesystem/file_path.h"

namespace installer {

// Whether folder is one the installer may write to: named from a drive ("C:\...") or a
// share ("\\server\..."), never from wherever the process happens to stand, which "x",
// "\x" (the current drive's root) and "C:x" (the current folder of drive C) all depend on.
bool is_full_path(lxsdk::filesystem::file_path const& folder);

// The maker folder inside a host's plug-in folder.
lxsdk::filesystem::file_path get_plugin_folder(lxsdk::filesystem::file_path const& plugin_folder);

// Test hook: what unpacks the panel-script package into a script folder (the package
// reader unless replaced); answers the one it replaced.
using package_unpacker = int (*)(void const* data, std::uint64_t size,
                                 lxsdk::filesystem::file_path const& destination);
package_unpacker set_package_unpacker(package_unpacker unpacker);

// What a lookup of one of the program's RT_RCDATA resources found.
struct payload {
    enum state_type { found, missing, unreadable } state = missing;
    void const* bytes = nullptr;
    std::uint64_t size = 0;
};

// Test hook: what looks up the payload resources by id (the program's own resources unless
// replaced); answers the one it replaced.
using payload_finder = payload (*)(int resource_id);
payload_finder set_payload_finder(payload_finder finder);

// Test hook: what writes the plug-in's temporary beside its target, as
// lxsdk::filesystem::write_new_file does unless replaced; answers the one it replaced.
using plugin_writer = bool (*)(lxsdk::filesystem::file_path const& path, void const* bytes,
                               std::size_t size);
plugin_writer set_plugin_writer(plugin_writer writer);

} // namespace installer
