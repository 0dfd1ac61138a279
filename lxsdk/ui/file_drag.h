#pragma once

#include <vector>

#include "lxsdk/filesystem/file_path.h"

namespace lxsdk::ui {

// Files dragged out of the program to whatever takes a dropped file list (a folder window,
// another program), which copies them.
class file_drag {
public:
    // Runs the platform's drag loop on the calling user-interface thread and returns when the
    // drag ends: true when the files were dropped and taken. Nothing runs, and false comes
    // back at once, for an empty list or when the list cannot be made. Widget timers keep
    // firing while the loop runs.
    static bool drag_out(std::vector<filesystem::file_path> const& files);
};

} // namespace lxsdk::ui
