#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "lxsdk/base/non_copyable.h"

namespace lxsdk::utils {

// The part [begin, end) of a job's index range that one worker handles.
struct thread_worker_data {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;

    friend constexpr bool operator==(thread_worker_data const&,
                                     thread_worker_data const&) = default;
};

// Workers that run one data-parallel job at a time. The caller sets `job` and `count`, then
// `run` cuts [0, count) into one contiguous slice per worker (later slices never smaller
// than earlier ones, an empty slice still handed over) and returns when every worker is
// done. One caller at a time; `job` and `count` must not change while `run` is active.
class thread_pool : public non_copyable_non_moveable {
public:
    using job_type = std::function<void(thread_worker_data const&)>;

    // The process-wide pool with one worker per processor, created by the first call and
    // destroyed by the exit list when the library unloads. On Windows its workers keep the
    // library that holds the pool loaded until `stop` ends them, so that no worker can be
    // left in code that an unload has taken away.
    static thread_pool& instance();

    // `workers` workers, at least one.
    explicit thread_pool(std::uint32_t workers);
    // Stops the workers, except for the instance on Windows, which must not join at unload
    // and leaves workers that were not stopped waiting for good.
    ~thread_pool();

    // Runs `job` on every worker's slice of [0, count) and waits for all of them. When a
    // job throws, the other slices still finish and the first exception caught is thrown
    // here; the pool stays usable. After `stop`, the job runs here on the caller's thread
    // as one slice [0, count).
    void run();

    // Ends and joins the workers. Idempotent. Call it where joining threads is allowed (on
    // Windows: not from DllMain, that is not from the exit list of a DLL).
    void stop();

    std::uint32_t const worker_count;
    job_type job;
    std::uint32_t count = 0;

private:
    struct control;

    thread_pool(std::uint32_t workers, bool is_instance);
    void worker(std::uint32_t index);
    // A reference to the module this code lives in, and its release; nothing outside
    // Windows, where a library is not unmapped under threads it started.
    static void* hold_module();
    static void release_module(void* module);

    // The threads and everything they wait on. Held apart from the pool so that a pool
    // destroyed under the Windows loader lock can leave it to its parked workers.
    std::unique_ptr<control> shared;
    // Set for the instance, which the exit list destroys (on Windows under the loader lock).
    bool const exit_list_teardown;
    bool joined = false;
};

} // namespace lxsdk::utils
