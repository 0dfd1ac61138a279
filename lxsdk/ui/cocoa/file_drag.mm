#include "lxsdk/ui/file_drag.h"

namespace lxsdk::ui {

// The toolkit's windows start no drags here: the drag ends before it starts.
bool file_drag::drag_out(std::vector<filesystem::file_path> const&) {
    return false;
}

} // namespace lxsdk::ui
