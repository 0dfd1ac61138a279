#include "installer/system.h"

namespace installer {

System::System() = default;

System::~System() = default;

void System::prepare_install(slot_paths const& plugin_dirs, slot_paths const& script_dirs) {
    done.store(false, std::memory_order_release);
    for (std::size_t slot = 0; slot < slot_count; ++slot)
        if (!plugin_dirs[slot].empty() || !script_dirs[slot].empty())
            set_status(slot, not_attempted);
}

slot_status System::get_status() const {
    slot_status codes{};
    for (std::size_t slot = 0; slot < slot_count; ++slot)
        codes[slot] = status[slot].load(std::memory_order_acquire);
    return codes;
}

void System::set_status(std::size_t slot, int code) {
    status[slot].store(code, std::memory_order_release);
}

} // namespace installer
