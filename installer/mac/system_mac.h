#pragma once

#include "lxsdk/filesystem/file_path.h"

namespace installer {

// Whether folder is named from the root. Only such paths reach the privileged tools: a
// relative one would be taken from the tool's working folder, wherever that is.
bool is_full_path(lxsdk::filesystem::file_path const& folder);

// Test hook: a folder to take the payload from instead of the application bundle's resources,
// the resource "name" of type "type" being the entry "name.type" in it; an empty path means
// the bundle. Answers the one it replaced.
lxsdk::filesystem::file_path set_payload_folder(lxsdk::filesystem::file_path folder);

// Test hook: the hosts' property list of plug-in folders that detection reads (the machine's
// preferences file unless replaced); answers the one it replaced.
lxsdk::filesystem::file_path set_host_paths_file(lxsdk::filesystem::file_path file);

} // namespace installer
