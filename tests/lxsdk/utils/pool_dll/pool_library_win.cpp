// A DLL that starts the process-wide worker pool, so that a test can unload it with the
// workers still waiting and see FreeLibrary return.
#include <atomic>
#include <cstdint>

#include "lxsdk/utils/thread_pool.h"

using lxsdk::utils::thread_pool;
using lxsdk::utils::thread_worker_data;

// Sum of the indices below count, added up slice by slice on the pool; -1 when the run
// failed, since no exception may cross the DLL's boundary.
extern "C" __declspec(dllexport) std::int64_t pool_sum(std::uint32_t count) {
    try {
        std::atomic<std::int64_t> sum{0};
        thread_pool& pool = thread_pool::instance();
        pool.job = [&sum](thread_worker_data const& slice) {
            for (std::uint32_t i = slice.begin; i < slice.end; ++i)
                sum.fetch_add(i);
        };
        pool.count = count;
        pool.run();
        return sum.load();
    } catch (...) {
        return -1;
    }
}

extern "C" __declspec(dllexport) void pool_stop() {
    thread_pool::instance().stop();
}
