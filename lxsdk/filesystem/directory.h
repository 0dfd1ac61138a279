#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "lxsdk/base/unique_handle.h"
#include "lxsdk/filesystem/file_path.h"

#ifdef _WIN32
#include "lxsdk/base/handle_traits_win.h"
#endif

namespace lxsdk::filesystem {

class directory;

struct directory_entry {
    bool is_directory = false;
    // Relative to the listed folder.
    file_path path;
};

// Walks a folder's entries, "." and ".." included, in the file system's order; when the
// listing is recursive, subfolders follow the folder that holds them, the one found last
// first. Folders that are links (reparse points, symbolic links) and, on Windows, folders
// with the system attribute are listed but not entered, so a link loop cannot trap the walk.
// A subfolder that cannot be opened is skipped.
class directory_iterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = directory_entry;
    using difference_type = std::ptrdiff_t;
    using reference = directory_entry;

    // The end iterator.
    directory_iterator() = default;
    // On the first entry of the folder, or the end when it cannot be listed.
    explicit directory_iterator(directory const& listed);

    directory_iterator(directory_iterator&&) noexcept = default;
    directory_iterator& operator=(directory_iterator&&) noexcept = default;

    directory_entry operator*() const;
    directory_iterator& operator++();

    // Equal when both list the same directory or both are at the end.
    friend bool operator==(directory_iterator const& a, directory_iterator const& b) {
        return a.listed == b.listed;
    }

private:
#ifndef _WIN32
    struct search_traits {
        using value_type = void*; // DIR*
        static value_type invalid() { return nullptr; }
        static void close(value_type search) noexcept;
    };
#endif

    // The platform's view of the entry the search stands on.
    struct found_entry {
        file_path name;
        bool is_directory = false;
        bool may_enter = false; // a folder that is neither a link nor a system folder
    };

    // Platform parts, defined by directory_win.cpp or directory_posix.cpp: start a search
    // of the current folder on its first entry, move it to its next entry.
    bool open_search();
    bool next_found();

    bool enter_pending();
    void note_found();

    directory const* listed = nullptr;
    found_entry found;
#ifdef _WIN32
    utils::find_handle search;
#else
    utils::unique_handle<search_traits> search;
#endif
    file_path current;
    std::vector<file_path> pending;
};

class directory {
public:
    explicit directory(file_path path, bool recursive = false)
        : folder(std::move(path)), descend(recursive) {}

    file_path const& path() const { return folder; }
    bool recursive() const { return descend; }

    directory_iterator begin() const { return directory_iterator(*this); }
    directory_iterator end() const { return {}; }

private:
    file_path folder;
    bool descend;
};

} // namespace lxsdk::filesystem
