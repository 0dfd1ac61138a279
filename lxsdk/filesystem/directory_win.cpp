#include <windows.h>

#include "lxsdk/filesystem/directory.h"

namespace lxsdk::filesystem {

namespace {

void decode(WIN32_FIND_DATAW const& data, bool& is_directory, bool& may_enter, file_path& name) {
    DWORD const attributes = data.dwFileAttributes;
    is_directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Junctions and folder links can point back up the tree.
    may_enter =
        is_directory && !(attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_SYSTEM));
    name = file_path(std::wstring(data.cFileName));
}

} // namespace

bool directory_iterator::open_search() {
    WIN32_FIND_DATAW data{};
    file_path const pattern = listed->path().append(current).append(file_path(L"*"));
    search.reset(FindFirstFileW(pattern.native().c_str(), &data));
    if (!search)
        return false;
    decode(data, found.is_directory, found.may_enter, found.name);
    return true;
}

bool directory_iterator::next_found() {
    WIN32_FIND_DATAW data{};
    if (!FindNextFileW(search.get(), &data))
        return false;
    decode(data, found.is_directory, found.may_enter, found.name);
    return true;
}

} // namespace lxsdk::filesystem
