#include "lxsdk/utils/shell.h"

namespace lxsdk::utils {

// Builds without a desktop shell accept nothing.
bool run_in_platform_shell(shell_request const&) {
    return false;
}

} // namespace lxsdk::utils
