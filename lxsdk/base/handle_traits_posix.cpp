#include "lxsdk/base/handle_traits_posix.h"

#include <unistd.h>

namespace lxsdk::utils {

void descriptor_traits::close(value_type handle) noexcept {
    ::close(handle);
}

} // namespace lxsdk::utils
