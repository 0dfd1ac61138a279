#include "lxsdk/utils/thread_pool.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace lxsdk::utils {

struct thread_pool::control {
    bool stop = false;
    std::vector<std::thread> threads;
    std::unique_ptr<bool[]> start_flags;
    std::mutex start_lock;
    std::condition_variable start_signal;

    std::mutex done_lock;
    std::condition_variable done_signal;
    std::uint32_t pending = 0;
    std::exception_ptr failure;
    // The module reference the instance's workers hold; null for any other pool.
    void* module = nullptr;
};

namespace {

// Each worker takes an equal share of what the workers before it left over, so the
// remainder goes to the last ones.
thread_worker_data slice_of(std::uint32_t count, std::uint32_t workers, std::uint32_t index) {
    std::uint32_t begin = 0;
    for (std::uint32_t k = 0; k < index; ++k)
        begin += (count - begin) / (workers - k);
    return {begin, begin + (count - begin) / (workers - index)};
}

} // namespace

thread_pool& thread_pool::instance() {
    static thread_pool pool(std::thread::hardware_concurrency(), true);
    return pool;
}

thread_pool::thread_pool(std::uint32_t workers) : thread_pool(workers, false) {}

// hardware_concurrency may answer 0 when it cannot tell; a pool without workers would
// never finish a run.
thread_pool::thread_pool(std::uint32_t workers, bool is_instance)
    : worker_count(std::max<std::uint32_t>(workers, 1)), shared(std::make_unique<control>()),
      exit_list_teardown(is_instance) {
    shared->start_flags = std::make_unique<bool[]>(worker_count);
    shared->threads.reserve(worker_count);
    // A parked worker can wake without a signal (condition variables may), and it would
    // then run on in the library. The reference keeps the library mapped while workers
    // exist; stop gives it back once they have ended.
    if (is_instance)
        shared->module = hold_module();
    try {
        for (std::uint32_t k = 0; k < worker_count; ++k)
            shared->threads.emplace_back([this, k] { worker(k); });
    } catch (...) {
        stop();
        throw;
    }
}

// The instance is destroyed by the exit list, which in a Windows DLL runs inside DllMain
// under the loader lock. Joining there deadlocks: a thread cannot finish without taking
// that lock to notify the loaded DLLs of its exit. Waking the workers without joining is
// no better: they would run on in code that FreeLibrary is about to unmap. Killing them
// (TerminateThread) could catch one holding a lock. So an instance that was not stopped
// explicitly leaves its workers parked where they are, blocked on a condition that nobody
// will signal again, and leaks the control block they wait on, so that no lock or
// condition is destroyed under a waiter. It takes no lock either: at process exit the
// system ends the other threads before the DLL's exit list, possibly one holding a lock.
// Parked workers never run again and keep their stacks, a few handles and the library
// (see the constructor) until the process ends. The plug-in stops the pool from its death
// hook, outside the loader lock, so that an unload leaks nothing.
thread_pool::~thread_pool() {
#ifdef _WIN32
    if (exit_list_teardown && !joined) {
        static_cast<void>(shared.release());
        return;
    }
#endif
    stop();
}

void thread_pool::stop() {
    if (joined)
        return;
    {
        std::lock_guard lock(shared->start_lock);
        shared->stop = true;
    }
    shared->start_signal.notify_all();
    for (auto& thread : shared->threads)
        thread.join();
    shared->threads.clear();
    joined = true;
    // Whoever called stop runs in the library too, so theirs is not the last reference.
    release_module(std::exchange(shared->module, nullptr));
}

void thread_pool::run() {
    control& c = *shared;
    if (joined) {
        job({0, count});
        return;
    }
    {
        std::lock_guard lock(c.done_lock);
        c.pending = worker_count;
    }
    {
        std::lock_guard lock(c.start_lock);
        std::fill_n(c.start_flags.get(), worker_count, true);
    }
    c.start_signal.notify_all();

    std::exception_ptr failure;
    {
        std::unique_lock lock(c.done_lock);
        c.done_signal.wait(lock, [&c] { return c.pending == 0; });
        failure = std::exchange(c.failure, nullptr);
    }
    if (failure)
        std::rethrow_exception(failure);
}

void thread_pool::worker(std::uint32_t index) {
    control& c = *shared;
    for (;;) {
        {
            std::unique_lock lock(c.start_lock);
            c.start_signal.wait(lock, [&c, index] { return c.start_flags[index] || c.stop; });
            if (c.stop)
                return;
            c.start_flags[index] = false;
        }

        // Nothing may leave the thread: a failure travels to the caller of run instead.
        std::exception_ptr failure;
        try {
            job(slice_of(count, worker_count, index));
        } catch (...) {
            failure = std::current_exception();
        }

        std::lock_guard lock(c.done_lock);
        if (failure && !c.failure)
            c.failure = std::move(failure);
        if (--c.pending == 0)
            c.done_signal.notify_one();
    }
}

} // namespace lxsdk::utils
