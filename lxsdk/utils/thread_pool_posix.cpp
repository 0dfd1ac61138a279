#include "lxsdk/utils/thread_pool.h"

namespace lxsdk::utils {

void* thread_pool::hold_module() {
    return nullptr;
}

void thread_pool::release_module(void*) {}

} // namespace lxsdk::utils
