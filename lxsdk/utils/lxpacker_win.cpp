#include <windows.h>

#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/utils/lxpacker.h"
#include "lxsdk/utils/package_format.h"

namespace lxsdk::utils::lxpacker {

namespace {

FILETIME split(std::uint64_t ticks) {
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFF'FFFFu);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return time;
}

} // namespace

namespace detail {

bool is_link(filesystem::file_path const& path) {
    DWORD const attributes = GetFileAttributesW(path.native().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

} // namespace detail

void set_file_dates(filesystem::file_path const& path, std::int64_t creation,
                    std::int64_t modification) {
    using detail::filetime_from_unix;
    auto const created = filetime_from_unix(creation);
    auto const modified = filetime_from_unix(modification);
    if (!created && !modified)
        return;
    lxsdk::utils::file_handle const file(CreateFileW(
        path.native().c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return;
    FILETIME const creation_time = split(created.value_or(0));
    FILETIME const write_time = split(modified.value_or(0));
    // A null time is left as it is; the last access time is never touched.
    SetFileTime(file.get(), created ? &creation_time : nullptr, nullptr,
                modified ? &write_time : nullptr);
}

} // namespace lxsdk::utils::lxpacker
