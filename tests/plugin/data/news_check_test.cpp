/*
 * Runs NewsCheck against a small HTTP server on the loopback address and checks the request it
 * sends and the count it makes of the reply. A test starts the check, polls get_result until it is
 * no longer -1, joins, and then looks at the request the server took. Unusable replies, a silent
 * server and a closed port must all end in 0, so that the caller never waits for good. The last
 * tests look at the default address and limits and call the write callback directly, without a
 * network.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "plugin/data/news_check.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/socket_handle.h"

using test_support::loopback_http_server;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::Pair;
using ::testing::StartsWith;
using namespace std::chrono_literals;

namespace {

// A proxy named in the environment would take the requests away from the loopback server.
void bypass_proxies() {
#ifdef _WIN32
    // The star stands for every host, so no request goes through a proxy.
    _putenv_s("NO_PROXY", "*");
#else
    setenv("NO_PROXY", "*", 1);
#endif
}

// The server's port is known only at run time, so the address is put together for each test.
std::string url_of(std::uint16_t port) {
    return "http://127.0.0.1:" + std::to_string(port) + "/scripts/lx_quorvel/";
}

// Starts a check and polls its result the way the popup's timer does; empty when nothing was
// published within the limit, which is far beyond any time limit the tests give the check.
std::optional<std::int32_t> run_like_the_popup(NewsCheck& news, std::int64_t news_time) {
    news.start(news_time);
    // Uses the steady clock, so that a change of the system time can neither cut the wait short
    // nor stretch it.
    auto const give_up = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < give_up) {
        std::int32_t const result = news.get_result();
        // -1 means that no result has been published yet, which is why no reply may ever be turned
        // into a count of -1.
        if (result != -1)
            return result;
        std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
}

// The server's side: one POST to the path, with the two fields in order.
void expect_news_request(loopback_http_server::request const& request, std::int64_t news_time) {
    EXPECT_EQ(request.request_line, "POST /scripts/lx_quorvel/ HTTP/1.1");
    EXPECT_THAT(request.header("Content-Type"), StartsWith("multipart/form-data; boundary="));
    // The time is sent as decimal text, so a negative one goes out with its sign, as "-3" does in
    // the silent server's test.
    EXPECT_THAT(request.form_fields(),
                ElementsAre(Pair("updates", "1"), Pair("time", std::to_string(news_time))));
}

// The environment is set before each test, ahead of the first request.
class NewsCheckServer : public ::testing::Test {
protected:
    void SetUp() override { bypass_proxies(); }
};

TEST_F(NewsCheckServer, ReplyOfOneOrTwoCharactersIsTheCountAndAnythingElseIsNone) {
    struct {
        char const* what;
        std::string reply;
        std::int32_t count;
    } const cases[] = {
        {"one digit", "3", 3},
        {"two digits", "12", 12},
        {"zero", "0", 0},
        {"a blank, then a digit", " 5", 5},
        {"a plus sign", "+7", 7},
        {"a digit and a line break", "7\n", 7},
        {"not a number", "ab", 0},
        {"three digits", "123", 0},
        {"nothing", "", 0},
        {"-1 would read as still running", "-1", 0},
        {"any negative reply", "-5", 0},
        {"62 bytes: kept, but no count", std::string(62, '1'), 0},
        {"63 bytes: too long to keep", std::string(63, '1'), 0},
        // Far more than the sockets buffer: had the client stopped reading, the server's
        // send would fail.
        {"8 MiB, read to the end", std::string(8 << 20, '1'), 0},
    };
    // Raised for each case, so every request carries a time of its own and one left from another
    // case would not match.
    std::int64_t news_time = 1'700'000'000;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        ++news_time;
        // Declared before the check and so destroyed after it: the server is still there for as
        // long as the check exists.
        loopback_http_server server(c.reply);
        NewsCheck news(url_of(server.port()));
        // The result is already -1 before start, so polling cannot take an unstarted check for a
        // finished one.
        EXPECT_EQ(news.get_result(), -1);
        EXPECT_EQ(run_like_the_popup(news, news_time), c.count);
        news.join();
        expect_news_request(server.take_request(), news_time);
    }
}

TEST_F(NewsCheckServer, SilentServerEndsInNoNewsWithinTheTimeLimit) {
    loopback_http_server server("", loopback_http_server::behaviour::stay_silent);
    // Limits far below the ten seconds of polling, so an empty result means that the limits did
    // not hold.
    NewsCheck news(url_of(server.port()), {200ms, 500ms});
    std::optional<std::int32_t> const result = run_like_the_popup(news, -3);
    // Should the limit not hold, the server hangs up so that joining cannot hang the test.
    server.release();
    EXPECT_EQ(result, 0);
    news.join();
    expect_news_request(server.take_request(), -3);
}

TEST_F(NewsCheckServer, NoServerEndsInNoNews) {
    std::uint16_t closed_port;
    {
        // The listener gets a port and closes at the end of the block, which leaves a port number
        // where nobody is expected to answer.
        auto const listener = test_support::socket_handle::listen_on_loopback();
        closed_port = listener.local_port();
    }
    NewsCheck news(url_of(closed_port), {2'000ms, 2'000ms});
    EXPECT_EQ(run_like_the_popup(news, 0), 0);
}

TEST(NewsCheck, ProductAsksTheMakersServerAndNeverWaitsLongerThanItsLimits) {
    EXPECT_THAT(NewsCheck::default_url(), StartsWith("http://"));
    EXPECT_THAT(NewsCheck::default_url(), EndsWith("/scripts/lx_quorvel/"));
    // Built without arguments, so these are the limits that apply when a caller names none.
    NewsCheck::time_limits const limits;
    EXPECT_EQ(limits.connect, 5s);
    EXPECT_EQ(limits.transfer, 15s);
}

// A chunk that would take the text past 62 bytes is dropped whole: after 60 bytes, "abc" leaves
// the 60 in place and sets length to overflow_mark. From then on nothing is added, not even a "1"
// that would fit.
TEST(NewsCheck, WriteCallbackKeepsUpTo62BytesAndTakesEveryChunk) {
    struct {
        char const* what;
        std::vector<std::string> chunks;
        std::uint64_t length;
        std::string body;
    } const cases[] = {
        {"one chunk", {"12"}, 2, "12"},
        {"two chunks are joined", {"1", "2"}, 2, "12"},
        {"an empty chunk", {"", "7"}, 1, "7"},
        {"62 bytes fit", {std::string(62, 'x')}, 62, std::string(62, 'x')},
        {"63 bytes do not", {std::string(63, 'x')}, NewsCheck::overflow_mark, ""},
        {"nor do 60 and 3",
         {std::string(60, 'x'), "abc"},
         NewsCheck::overflow_mark,
         std::string(60, 'x')},
        {"after an overflow nothing more is kept",
         {std::string(70, 'x'), "1"},
         NewsCheck::overflow_mark,
         ""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // The check is never started, so nothing connects to this address.
        NewsCheck news("http://127.0.0.1:9/");
        // The callback has to report the full chunk as taken even when it keeps none of it, since
        // a smaller number would count as a write error and end the transfer. The chunk is a copy
        // because the callback is given a writable pointer.
        for (std::string chunk : c.chunks)
            EXPECT_EQ(news_write_callback(chunk.data(), 1, chunk.size(), &news), chunk.size());
        EXPECT_EQ(news.length, c.length);
        // Reads up to the first zero byte, so this also checks that the kept text is terminated.
        EXPECT_EQ(std::string(news.body), c.body);
        // With at most 62 bytes kept, this byte stays zero in every case, after an overflow too.
        EXPECT_EQ(news.body[63], '\0');
    }
}

} // namespace
