#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <future>
#include <string>
#include <thread>

namespace {

// Built beside this program from pool_dll/; it holds its own copy of the pool.
constexpr wchar_t library_name[] = L"lxsdk_pool_test.dll";

using pool_sum_function = std::int64_t (*)(std::uint32_t);
using pool_stop_function = void (*)();

template <class Function>
Function find_export(HMODULE module, char const* name) {
    // Through the generic function pointer type, which converts to any other silently.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// One load, use and unload of the library; answers what went wrong, or nothing.
std::string load_use_unload(bool stop_first) {
    HMODULE const module = LoadLibraryW(library_name);
    if (!module)
        return "LoadLibrary failed";
    auto const pool_sum = find_export<pool_sum_function>(module, "pool_sum");
    auto const pool_stop = find_export<pool_stop_function>(module, "pool_stop");
    if (!pool_sum || !pool_stop)
        return "exports missing";
    if (pool_sum(1000) != 499500)
        return "wrong sum from the workers";
    if (stop_first) {
        pool_stop();
        if (pool_sum(10) != 45)
            return "wrong sum after stop";
    }
    if (!FreeLibrary(module))
        return "FreeLibrary failed";
    // Workers that were not stopped keep the library, so that none can wake in code that
    // is gone; stopped ones have given it back.
    bool const loaded = GetModuleHandleW(library_name) != nullptr;
    if (stop_first && loaded)
        return "library still loaded after a stop";
    if (!stop_first && !loaded)
        return "library unloaded under workers that were not stopped";
    return {};
}

TEST(ThreadPoolUnload, LibraryUnloadsWithAndWithoutAnExplicitStop) {
    using namespace std::chrono_literals;
    // The last cycle loads the library again after an unload that left workers behind: it
    // is the same library, its pool still at work.
    for (bool const stop_first : {true, false, false}) {
        std::promise<std::string> result;
        auto outcome = result.get_future();
        std::thread cycle([&] { result.set_value(load_use_unload(stop_first)); });
        // A thread stuck under the loader lock would also hang this program's exit.
        if (outcome.wait_for(30s) != std::future_status::ready) {
            std::fprintf(stderr, "unload %s an explicit stop hangs\n",
                         stop_first ? "after" : "without");
            std::fflush(stderr);
            TerminateProcess(GetCurrentProcess(), 1);
        }
        cycle.join();
        EXPECT_EQ(outcome.get(), "") << (stop_first ? "after stop" : "without stop");
        // Workers that woke up in an unmapped library would bring the process down here.
        std::this_thread::sleep_for(100ms);
    }
}

} // namespace
