#include "lxsdk/ui/file_browser.h"

namespace lxsdk::filesystem {

std::string file_browser::default_extension(std::string const& pattern) {
    // Patterns have the form "*.ext"; anything shorter than "*." carries no extension.
    if (pattern.size() < 2)
        return {};
    return pattern.substr(2);
}

} // namespace lxsdk::filesystem
