#pragma once

#include <cstddef>

#include "lxsdk/filesystem/file_path.h"

// Creates the folder and every missing parent; true when a folder exists there at the end
// (a regular file of that name gives false). An empty path gives false.
bool make_dir(lxsdk::filesystem::file_path const& path);

namespace lxsdk::filesystem {

bool remove_file(file_path const& path);

// Copies the bytes of from into to (created or overwritten). false when either file cannot
// be opened or any write or the close fails; a partial target is removed then.
bool copy_file(file_path const& from, file_path const& to);

// Creates path as a new file holding the size bytes, never writing through what was at the
// name before (see mapped_file::create_new): the temporary a file's new content is written to
// before replace_file moves it over the file. false when the file cannot be created or
// written whole.
bool write_new_file(file_path const& path, void const* bytes, std::size_t size);

// How create_file ended.
enum class new_file { created, exists, failed };
// Creates path as a new file holding the size bytes, and only a new one: whatever is at the
// name already (a file, a folder, a link) is left alone and the answer is exists. A file it
// created but could not write whole is removed again.
new_file create_file(file_path const& path, void const* bytes, std::size_t size);

// Writes the bytes to a temporary beside path that it creates itself, then moves it over
// path in one step. A file already at a temporary's name is someone else's and is never
// touched: the next free name is taken. false when no temporary could be written or the
// move failed; the temporary is gone then and path untouched.
bool write_then_replace(file_path const& path, void const* bytes, std::size_t size);

// Moves from over to in one step, replacing an existing to (the way files are saved
// without ever leaving a half-written one behind). false on failure; to is then untouched.
bool replace_file(file_path const& from, file_path const& to);

// The machine's shared application-data folder; natively /Library/Application Support on
// macOS, elsewhere $XDG_DATA_HOME or ~/.local/share. Empty when it cannot be found.
file_path get_common_app_data_folder();
// The user's Documents folder ($HOME/Documents natively); empty when it cannot be found.
file_path get_documents_folder();
// The full path of the running program, however long it is (never cut at MAX_PATH); empty
// when the system cannot say.
file_path get_program_path();
// The base folder of user content: the named string value (the default value for an empty
// name) under HKLM\SOFTWARE\Lumivex, else the environment variable, else Documents. Empty
// strings count as absent. Natively there is no registry.
file_path get_content_folder(utils::string_view registry_value, utils::string_view variable);

namespace detail {
// One level of make_dir, supplied by each platform.
enum class folder_level { made, exists, parent_missing, failed };
folder_level make_one_folder(file_path const& path);

// Writes all size bytes to an open file (a HANDLE on Windows, a descriptor elsewhere),
// however many calls the system takes for them; false when it refuses some.
#ifdef _WIN32
bool write_all(void* file, void const* bytes, std::size_t size);
#else
bool write_all(int file, void const* bytes, std::size_t size);
#endif
} // namespace detail

} // namespace lxsdk::filesystem
