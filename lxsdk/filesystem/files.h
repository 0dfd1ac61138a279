#pragma once

#include "lxsdk/filesystem/file_path.h"

// Creates the folder and every missing parent; true when a folder exists there at the end
// (a regular file of that name gives false). An empty path gives false.
bool make_dir(lxsdk::filesystem::file_path const& path);

namespace lxsdk::filesystem {

bool remove_file(file_path const& path);

// Copies the bytes of from into to (created or overwritten). false when either file cannot
// be opened or any write or the close fails; a partial target is removed then.
bool copy_file(file_path const& from, file_path const& to);

// Moves from over to in one step, replacing an existing to (the way files are saved
// without ever leaving a half-written one behind). false on failure; to is then untouched.
bool replace_file(file_path const& from, file_path const& to);

file_path get_common_app_data_folder();
file_path get_documents_folder();
file_path get_content_folder(utils::string_view registry_value, utils::string_view variable);

} // namespace lxsdk::filesystem
