#include "lxsdk/ui/win/global_block.h"

namespace lxsdk::ui {

global_allocator global_alloc = GlobalAlloc;

} // namespace lxsdk::ui
