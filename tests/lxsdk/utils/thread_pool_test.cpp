/*
 * Checks how thread_pool splits a count into slices, waits for its workers, passes on their
 * exceptions and behaves once stopped. A test sets job and count on the pool and then calls run(),
 * which blocks until the slices are done. run_record supplies a job that notes each slice and its
 * thread, and the tests read those notes without its lock, which works because no worker is still
 * writing after run() returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "lxsdk/utils/thread_pool.h"

using lxsdk::utils::thread_pool;
using lxsdk::utils::thread_worker_data;

namespace {

// What the workers of one run were handed, and on which threads.
struct run_record {
    std::mutex lock;
    std::vector<thread_worker_data> slices;
    std::set<std::thread::id> threads;

    // The job holds a pointer to this record, so the record must outlive every run that uses it.
    // The lock is needed because workers may call the job at the same time.
    thread_pool::job_type job() {
        return [this](thread_worker_data const& slice) {
            std::lock_guard guard(lock);
            slices.push_back(slice);
            threads.insert(std::this_thread::get_id());
        };
    }

    // Workers finish in no fixed order, so slices are sorted before comparing. Equal begins are
    // ordered by end, which puts the empty {0, 0} ahead of {0, 1}.
    std::vector<thread_worker_data> sorted_slices() {
        std::vector<thread_worker_data> sorted = slices;
        std::sort(sorted.begin(), sorted.end(), [](auto const& a, auto const& b) {
            return a.begin != b.begin ? a.begin < b.begin : a.end < b.end;
        });
        return sorted;
    }
};

std::string describe(std::vector<thread_worker_data> const& slices) {
    std::string text;
    for (auto const& s : slices)
        text += "[" + std::to_string(s.begin) + "," + std::to_string(s.end) + ") ";
    return text;
}

// 10 / 4 is 2 with 2 left over, so the first two workers get 2 indices and the last two get 3.
// With 3 over 8 the quotient is 0, and only the last three workers get an index.
TEST(ThreadPool, SlicesAreContiguousWithTheRemainderOnTheLastWorkers) {
    struct {
        char const* why;
        std::uint32_t workers;
        std::uint32_t count;
        std::vector<thread_worker_data> expected;
    } const cases[] = {
        {"10 over 4: the last two take the remainder", 4, 10, {{0, 2}, {2, 4}, {4, 7}, {7, 10}}},
        {"3 over 8: the first five get empty slices",
         8,
         3,
         {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 1}, {1, 2}, {2, 3}}},
        {"0: every worker is still called", 3, 0, {{0, 0}, {0, 0}, {0, 0}}},
        {"one worker takes everything", 1, 7, {{0, 7}}},
        {"even split", 4, 8, {{0, 2}, {2, 4}, {4, 6}, {6, 8}}},
    };
    for (auto const& c : cases) {
        thread_pool pool(c.workers);
        run_record record;
        pool.job = record.job();
        pool.count = c.count;
        pool.run();
        EXPECT_EQ(describe(record.sorted_slices()), describe(c.expected)) << c.why;
        // Every slice ran on a worker of its own, none on the caller.
        EXPECT_EQ(record.threads.size(), c.workers) << c.why;
        EXPECT_EQ(record.threads.count(std::this_thread::get_id()), 0u) << c.why;
    }
}

TEST(ThreadPool, RunWaitsForTheSlowestWorker) {
    thread_pool pool(4);
    std::atomic<int> finished{0};
    pool.job = [&](thread_worker_data const& slice) {
        // Only the last slice, [7, 10), ends at 10; if run() did not wait for it, its worker would
        // still be asleep and finished would be at most 3.
        if (slice.end == 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished.fetch_add(1);
    };
    pool.count = 10;
    pool.run();
    EXPECT_EQ(finished.load(), 4);
}

TEST(ThreadPool, ConsecutiveRunsEachSeeOnlyTheirOwnJob) {
    thread_pool pool(4);
    std::mutex lock;
    std::string log;
    auto job_writing = [&](char letter, bool slow) {
        // letter and slow are captured by value because they are gone once job_writing returns;
        // lock and log live as long as the test.
        return [&, letter, slow](thread_worker_data const&) {
            if (slow)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::lock_guard guard(lock);
            log += letter;
        };
    };
    pool.count = 100;
    pool.job = job_writing('a', true);
    pool.run();
    EXPECT_EQ(log, "aaaa");
    pool.job = job_writing('b', false);
    pool.count = 5;
    pool.run();
    EXPECT_EQ(log, "aaaabbbb");
}

TEST(ThreadPool, WorkerCountIsAtLeastOne) {
    thread_pool none(0);
    EXPECT_EQ(none.worker_count, 1u);
    run_record record;
    none.job = record.job();
    none.count = 5;
    none.run();
    EXPECT_EQ(describe(record.slices), "[0,5) ");

    // hardware_concurrency() may answer 0 when the number is unknown.
    unsigned const processors = std::thread::hardware_concurrency();
    EXPECT_EQ(thread_pool::instance().worker_count, std::max(processors, 1u));
}

TEST(ThreadPool, FailureOfOneSliceReachesTheCallerAfterEveryWorkerFinished) {
    thread_pool pool(4);
    std::atomic<int> finished{0};
    pool.job = [&](thread_worker_data const& slice) {
        // The third of the slices [0,2) [2,4) [4,7) [7,10) fails at once while the others sleep,
        // so finished is sure to reach 3 only if run() waits for them before throwing.
        if (slice.begin == 4)
            throw std::runtime_error("slice [4, 7) failed");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        finished.fetch_add(1);
    };
    pool.count = 10;
    try {
        pool.run();
        ADD_FAILURE() << "run returned normally";
    } catch (std::runtime_error const& e) {
        EXPECT_STREQ(e.what(), "slice [4, 7) failed");
    }
    EXPECT_EQ(finished.load(), 3);

    // The pool is usable again and the old failure does not come back.
    run_record record;
    pool.job = record.job();
    EXPECT_NO_THROW(pool.run());
    EXPECT_EQ(record.slices.size(), 4u);
}

TEST(ThreadPool, OnlyOneOfSeveralFailuresIsThrown) {
    thread_pool pool(8);
    pool.job = [](thread_worker_data const&) { throw std::logic_error("every slice fails"); };
    pool.count = 16;
    EXPECT_THROW(pool.run(), std::logic_error);
    // A leftover from the other seven failures would surface in this run.
    pool.job = [](thread_worker_data const&) {};
    EXPECT_NO_THROW(pool.run());
}

TEST(ThreadPool, MissingJobFailsOnTheCaller) {
    thread_pool pool(2);
    pool.count = 4;
    // The exception has to reach this thread; escaping from a worker's thread, it would end the
    // process.
    EXPECT_THROW(pool.run(), std::bad_function_call);
}

TEST(ThreadPool, RunAfterStopRunsTheJobOnTheCaller) {
    thread_pool pool(3);
    run_record record;
    pool.job = record.job();
    pool.count = 3;
    pool.run();
    pool.stop();
    pool.stop(); // a second stop changes nothing

    pool.count = 10;
    pool.run();
    // Three slices from the workers, then the whole range as one slice from the caller.
    ASSERT_EQ(record.slices.size(), 4u);
    EXPECT_EQ(record.slices.back(), (thread_worker_data{0, 10}));
    EXPECT_EQ(record.threads.size(), 4u);
    EXPECT_EQ(record.threads.count(std::this_thread::get_id()), 1u);

    // On the caller, too, an exception from the job comes out of run().
    pool.job = [](thread_worker_data const&) { throw std::runtime_error("on the caller"); };
    EXPECT_THROW(pool.run(), std::runtime_error);
}

} // namespace
