#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "lxsdk/base/handle_traits_posix.h"
#include "lxsdk/filesystem/files.h"

namespace {

bool is_folder(char const* path) {
    struct stat info {};
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

namespace lxsdk::filesystem::detail {

folder_level make_one_folder(file_path const& path) {
    char const* const text = path.native().c_str();
    if (mkdir(text, 0777) == 0)
        return folder_level::made;
    int const error = errno;
    if (error == EEXIST)
        return is_folder(text) ? folder_level::exists : folder_level::failed;
    return error == ENOENT ? folder_level::parent_missing : folder_level::failed;
}

bool write_all(int file, void const* bytes, std::size_t size) {
    auto const* next = static_cast<char const*>(bytes);
    while (size > 0) {
        ssize_t const written = write(file, next, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        next += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace lxsdk::filesystem::detail

namespace lxsdk::filesystem {

namespace {

bool copy_bytes(int from, int to) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t const read_bytes = read(from, buffer.data(), buffer.size());
        if (read_bytes < 0 && errno == EINTR)
            continue;
        if (read_bytes < 0)
            return false;
        if (read_bytes == 0)
            return true;
        if (!detail::write_all(to, buffer.data(), static_cast<std::size_t>(read_bytes)))
            return false;
    }
}

// An environment variable as a path; empty when it is unset, empty or not UTF-8.
file_path path_from_environment(char const* name) {
    char const* const value = std::getenv(name);
    if (!value || !*value)
        return {};
    try {
        return file_path(value);
    } catch (std::range_error const&) {
        return {};
    }
}

} // namespace

bool remove_file(file_path const& path) {
    return unlink(path.native().c_str()) == 0;
}

new_file create_file(file_path const& path, void const* bytes, std::size_t size) {
    char const* const name = path.native().c_str();
    utils::descriptor file(open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!file)
        return errno == EEXIST ? new_file::exists : new_file::failed;
    bool const written = detail::write_all(file.get(), bytes, size) && fsync(file.get()) == 0;
    if (written && close(file.release()) == 0)
        return new_file::created;
    file.reset();
    unlink(name);
    return new_file::failed;
}

bool copy_file(file_path const& from, file_path const& to) {
    utils::descriptor source(open(from.native().c_str(), O_RDONLY | O_CLOEXEC));
    struct stat source_info {};
    if (!source || fstat(source.get(), &source_info) != 0)
        return false;
    // Opened without O_TRUNC: the target is emptied only once it is known not to be the
    // source itself.
    utils::descriptor target(open(to.native().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    struct stat target_info {};
    if (!target || fstat(target.get(), &target_info) != 0)
        return false;
    if (target_info.st_dev == source_info.st_dev && target_info.st_ino == source_info.st_ino)
        return false;
    bool const is_regular = S_ISREG(target_info.st_mode);
    bool copied =
        (!is_regular || ftruncate(target.get(), 0) == 0) && copy_bytes(source.get(), target.get());
    // A failed close can mean the last bytes never reached the disk.
    copied = ::close(target.release()) == 0 && copied;
    if (!copied && is_regular)
        unlink(to.native().c_str());
    return copied;
}

bool replace_file(file_path const& from, file_path const& to) {
    return std::rename(from.native().c_str(), to.native().c_str()) == 0;
}

file_path get_common_app_data_folder() {
#ifdef __APPLE__
    return file_path("/Library/Application Support");
#else
    file_path const data_home = path_from_environment("XDG_DATA_HOME");
    // Relative values are to be ignored.
    if (!data_home.empty() && data_home.native().front() == '/')
        return data_home;
    file_path const home = path_from_environment("HOME");
    return home.empty() ? file_path() : home.append(".local/share");
#endif
}

file_path get_documents_folder() {
    file_path const home = path_from_environment("HOME");
    return home.empty() ? file_path() : home.append("Documents");
}

file_path get_program_path() {
    std::string buffer(256, '\0');
    while (true) {
        ssize_t const length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < buffer.size())
            return file_path(buffer.substr(0, static_cast<std::size_t>(length)));
        buffer.resize(buffer.size() * 2);
    }
}

// There is no registry here: the environment variable, then Documents.
file_path get_content_folder(utils::string_view, utils::string_view variable) {
    std::string const name = variable.to_string();
    if (!name.empty()) {
        file_path const from_environment = path_from_environment(name.c_str());
        if (!from_environment.empty())
            return from_environment;
    }
    return get_documents_folder();
}

} // namespace lxsdk::filesystem
