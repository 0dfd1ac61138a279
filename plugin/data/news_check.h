#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "lxsdk/base/non_copyable.h"

// The background question to the maker's web server: how many news items appeared since the
// user last opened the products page. One multipart POST on a thread of its own; the reply is
// a count of one or two digits.
//
// Two threads share the record: the news thread writes the reply and finally `result`; the
// user-interface thread only reads `result`, which is the publication point.
class NewsCheck : lxsdk::non_copyable_non_moveable {
public:
    // A server that accepts the connection and then says nothing must not keep the host
    // waiting when the popup joins the thread.
    struct time_limits {
        std::chrono::milliseconds connect{5'000};
        std::chrono::milliseconds transfer{15'000};
    };

    // The build's endpoint: plain HTTP to the maker's web server, path "/scripts/lx_quorvel/".
    static std::string default_url();

    explicit NewsCheck(std::string url = default_url());
    NewsCheck(std::string url, time_limits limits);
    // Waits for a check that is still running.
    ~NewsCheck();

    // Initialises the transfer library once per process. Its global set-up is not safe
    // against other threads, so it runs here, on the user-interface thread, before the first
    // thread starts (start() calls it).
    static void initialise_transfers();

    // Resets the result to -1 and runs check() on the news thread. The previous check, if
    // any, is waited for first.
    void start(std::int64_t news_time);
    void join();

    // The thread's body: posts "updates" = "1" and "time" = news_time and publishes the
    // count. Never throws; every failure counts as no news.
    void check(std::int64_t news_time) noexcept;

    // -1 while a check runs, then the news count (0 or more).
    std::int32_t get_result() const { return result.load(std::memory_order_acquire); }

    // The reply as received, for the write callback and the news thread only.
    std::uint64_t length = 0; // bytes kept, or overflow_mark for a reply that did not fit
    char body[64] = {};       // zero-terminated; at most 62 bytes are kept
    std::atomic<std::int32_t> result{-1};

    static constexpr std::uint64_t overflow_mark = 64;

private:
    std::int32_t count_from_reply() const;

    std::string url;
    time_limits limits;
    std::thread thread;
};

// The transfer's write callback; `record` is the NewsCheck. Always takes every byte, so the
// transfer runs to its end even when the reply is too long to keep.
std::size_t news_write_callback(char* data, std::size_t size, std::size_t count, void* record);
