#pragma once

#include <string>
#include <string_view>

#include "lxsdk/filesystem/file_path.h"

// A small text file read whole and replaced whole: how the popup's list files are kept.
struct TextFile {
    enum class Status {
        missing,
        read,
        // There is something at the path that could not be read: it must not be replaced.
        unreadable,
    };

    // The file's bytes up to the first zero byte, or all of them.
    static TextFile read(lxsdk::filesystem::file_path const& path);

    // Writes text into "<name>.tmp", created anew and never through a link found there, and
    // moves that over the file, so that the file holds either its old or its complete new
    // content. false when the file was not replaced.
    static bool replace(lxsdk::filesystem::file_path const& path, std::string_view text);

    Status status = Status::missing;
    std::string text;
};
