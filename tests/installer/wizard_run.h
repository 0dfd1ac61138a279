#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "installer/system.h"

namespace installer::testing {

// One run of the installation system as the wizard makes it: prepares the run, starts its
// worker, polls `done` as the wizard's timer does and answers the codes read after seeing it.
inline slot_status run_as_wizard(System& system, slot_paths const& plugin_dirs,
                                 slot_paths const& script_dirs, int use_64bit) {
    system.prepare_install(plugin_dirs, script_dirs);
    std::thread worker(&System::install, &system, plugin_dirs, script_dirs, use_64bit);
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!system.done.load(std::memory_order_acquire) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(system.done.load(std::memory_order_acquire)) << "the run never ended";
    worker.join();
    return system.get_status();
}

} // namespace installer::testing
