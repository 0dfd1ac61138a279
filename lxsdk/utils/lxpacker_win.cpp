#include <windows.h>

#include <cstddef>
#include <memory>

#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/filesystem/files.h"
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

namespace {

class handle_output final : public output_file {
public:
    // A reparse point at the name is opened as itself instead of what it points to, and
    // refused before anything is truncated.
    explicit handle_output(filesystem::file_path const& path)
        : file(CreateFileW(path.native().c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                           nullptr)) {
        BY_HANDLE_FILE_INFORMATION information{};
        if (file && (!GetFileInformationByHandle(file.get(), &information) ||
                     (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
                     !SetEndOfFile(file.get())))
            file.reset();
    }

    bool is_open() const { return static_cast<bool>(file); }

    bool write(unsigned char const* bytes, std::size_t count) override {
        return filesystem::detail::write_all(file.get(), bytes, count);
    }

    bool close() override { return CloseHandle(file.release()) != 0; }

private:
    file_handle file;
};

} // namespace

std::unique_ptr<output_file> open_output_file(filesystem::file_path const& path) {
    auto out = std::make_unique<handle_output>(path);
    if (!out->is_open())
        return nullptr;
    return out;
}

} // namespace detail

void set_file_dates(filesystem::file_path const& path, std::int64_t creation,
                    std::int64_t modification) {
    using detail::filetime_from_unix;
    auto const created = filetime_from_unix(creation);
    auto const modified = filetime_from_unix(modification);
    if (!created && !modified)
        return;
    // The name is opened again after the write: a reparse point swapped in since then is
    // opened itself, never followed, so its target keeps its own times. Without backup
    // semantics only a file opens, which is all that is ever written here.
    lxsdk::utils::file_handle const file(CreateFileW(
        path.native().c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file)
        return;
    FILETIME const creation_time = split(created.value_or(0));
    FILETIME const write_time = split(modified.value_or(0));
    // A null time is left as it is; the last access time is never touched.
    SetFileTime(file.get(), created ? &creation_time : nullptr, nullptr,
                modified ? &write_time : nullptr);
}

} // namespace lxsdk::utils::lxpacker
