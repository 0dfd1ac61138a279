#pragma once

#include <vector>

#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/ui/win/global_block.h"

namespace lxsdk::ui {

// A CF_HDROP block listing the files: a DROPFILES header with wide names, each name
// zero-terminated and the list ended by one more zero. An empty block when it cannot be
// allocated.
global_block make_drop_files(std::vector<filesystem::file_path> const& files);

} // namespace lxsdk::ui
