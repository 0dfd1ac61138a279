#include "plugin/data/news_check.h"

#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

// The maker's web server; a build setting (see plugin/CMakeLists.txt).
#ifndef QUORVEL_NEWS_HOST
#define QUORVEL_NEWS_HOST "www.lumivex.com"
#endif

namespace {

// What the write callback can keep: the buffer less its terminating zero byte and one more,
// so that a reply of 63 bytes already counts as too long.
constexpr std::uint64_t reply_capacity = 63;

struct form_owner {
    curl_httppost* first = nullptr;
    curl_httppost* last = nullptr;
    ~form_owner() { curl_formfree(first); }
};

struct transfer_cleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

bool add_field(form_owner& form, char const* name, char const* contents) {
    return curl_formadd(&form.first, &form.last, CURLFORM_COPYNAME, name, CURLFORM_COPYCONTENTS,
                        contents, CURLFORM_END) == CURL_FORMADD_OK;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

std::string NewsCheck::default_url() {
    return "http://" QUORVEL_NEWS_HOST "/scripts/lx_quorvel/";
}

NewsCheck::NewsCheck(std::string address) : NewsCheck(std::move(address), time_limits{}) {}

NewsCheck::NewsCheck(std::string address, time_limits time)
    : url(std::move(address)), limits(time) {}

NewsCheck::~NewsCheck() {
    join();
}

void NewsCheck::initialise_transfers() {
    static std::once_flag once;
    // A failure here is not fatal: the transfer handle then cannot be made and the check
    // reports no news.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void NewsCheck::start(std::int64_t news_time) {
    join();
    initialise_transfers();
    result.store(-1, std::memory_order_relaxed);
    thread = std::thread([this, news_time] { check(news_time); });
}

void NewsCheck::join() {
    if (thread.joinable())
        thread.join();
}

void NewsCheck::check(std::int64_t news_time) noexcept {
    std::int32_t count = 0;
    try {
        length = 0;
        std::memset(body, 0, sizeof body);
        std::string const time_text = std::to_string(news_time);
        form_owner form;
        bool const built =
            add_field(form, "updates", "1") && add_field(form, "time", time_text.c_str());
        // Declared after the form: the handle that refers to it goes first.
        std::unique_ptr<CURL, transfer_cleanup> const transfer(curl_easy_init());
        if (built && transfer) {
            CURL* const handle = transfer.get();
            curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, news_write_callback);
            curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
            curl_easy_setopt(handle, CURLOPT_HTTPPOST, form.first);
            curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
            // The signals belong to the host; the time limits must not rely on them.
            curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                             static_cast<long>(limits.connect.count()));
            curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS,
                             static_cast<long>(limits.transfer.count()));
            // Its outcome does not matter: a failed transfer leaves no usable reply.
            curl_easy_perform(handle);
        }
        count = count_from_reply();
    } catch (...) {
        count = 0;
    }
    // Last of all: once the user-interface thread sees a result, the thread touches nothing.
    result.store(count, std::memory_order_release);
}

std::int32_t NewsCheck::count_from_reply() const {
    if (length != 1 && length != 2)
        return 0;
    std::uint64_t at = 0;
    while (at < length && is_blank(body[at]))
        ++at;
    bool negative = false;
    if (at < length && (body[at] == '+' || body[at] == '-'))
        negative = body[at++] == '-';
    std::int32_t value = 0;
    for (; at < length && body[at] >= '0' && body[at] <= '9'; ++at)
        value = value * 10 + (body[at] - '0');
    // -1 is what the popup takes for a check still running; a count is never below 0.
    return negative ? 0 : value;
}

std::size_t news_write_callback(char* data, std::size_t size, std::size_t count, void* record) {
    auto& news = *static_cast<NewsCheck*>(record);
    std::size_t const bytes = size * count;
    if (news.length < reply_capacity && bytes < reply_capacity - news.length) {
        if (bytes != 0)
            std::memcpy(news.body + news.length, data, bytes);
        news.length += bytes;
        news.body[news.length] = '\0';
    } else {
        news.length = NewsCheck::overflow_mark;
    }
    return bytes;
}
