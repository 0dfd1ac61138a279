#pragma once

#include <functional>
#include <vector>

#include "lxsdk/filesystem/file_path.h"

// Where the gallery's export writes, so that it never writes onto an image it exports and
// never lets two exported images meet under one name.
namespace export_targets {

// The form two paths are compared in: separators unified, repeated ones and "." steps
// dropped, ".." steps resolved, no trailing separator, letters folded to lower case (the
// platform's file names ignore case).
lxsdk::filesystem::file_path::native_string
comparison_key(lxsdk::filesystem::file_path const& path);

// The extension an export format gives ("png" for 1, "jpg" for 2); empty for 0, which keeps
// each file's own.
char const* format_extension(int format);

// How a single image is encoded when saved at `chosen`: in format 0 by the chosen name's
// extension, in any case ("jpg" 2, "png" 1, anything else 0, which encodes JPEG as well);
// in the other formats by the format.
int encoding_for(lxsdk::filesystem::file_path const& chosen, int format);

// The file name an image gets in `format`: its own name for 0, else its name without
// extension plus the format's.
lxsdk::filesystem::file_path target_name(lxsdk::filesystem::file_path const& source, int format);

// `target`, or when it names one of `taken` (compared by comparison_key), the first of
// "name (2).ext", "name (3).ext", ... that does not.
lxsdk::filesystem::file_path free_name(lxsdk::filesystem::file_path const& target,
                                       std::vector<lxsdk::filesystem::file_path> const& taken);

// The target of each source, in order, when all go into `folder` in `format`: never one of
// the sources, never one given to an earlier source.
std::vector<lxsdk::filesystem::file_path>
folder_targets(std::vector<lxsdk::filesystem::file_path> const& sources,
               lxsdk::filesystem::file_path const& folder, int format);

// Writes `target` through a temporary beside it: `write` makes the temporary, which then
// replaces the target in one step. False, and the target untouched, when either fails; the
// temporary is gone then.
bool write_through_temporary(lxsdk::filesystem::file_path const& target,
                             std::function<bool(lxsdk::filesystem::file_path const&)> const& write);

} // namespace export_targets
