#include "lxsdk/filesystem/files.h"

#include <utility>
#include <vector>

using lxsdk::filesystem::detail::folder_level;

bool make_dir(lxsdk::filesystem::file_path const& path) {
    if (path.empty())
        return false;
    // The requested folder at the bottom, missing parents above it: each one made is the
    // parent of the one below, so the tree is built from the top down.
    std::vector<lxsdk::filesystem::file_path> stack{path};
    while (!stack.empty()) {
        switch (lxsdk::filesystem::detail::make_one_folder(stack.back())) {
        case folder_level::made:
        case folder_level::exists:
            stack.pop_back();
            break;
        case folder_level::parent_missing: {
            lxsdk::filesystem::file_path parent = stack.back().stem();
            if (parent.empty())
                return false;
            stack.push_back(std::move(parent));
            break;
        }
        case folder_level::failed:
            return false;
        }
    }
    return true;
}
