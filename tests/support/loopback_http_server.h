#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "lxsdk/base/non_copyable.h"
#include "tests/support/socket_handle.h"

namespace test_support {

// A one-request HTTP server on 127.0.0.1 for tests of HTTP clients. On a thread of its own it
// accepts one connection, reads one request (headers and a Content-Length body), answers
// "200 OK" with a fixed body and closes. The test takes the request once the client is done.
//
// A silent server reads the request and never answers: it keeps the connection open until
// the client hangs up or the test releases it.
class loopback_http_server : lxsdk::non_copyable_non_moveable {
public:
    enum class behaviour { answer, stay_silent };

    struct request {
        std::string request_line; // "POST /path HTTP/1.1"
        std::string headers;      // the header lines, each ending in CRLF
        std::string body;

        // The value of the first header of that name (compared ignoring case), or "".
        std::string header(std::string_view name) const;
        // The fields of a multipart/form-data body as (name, content), in the order sent;
        // empty when the body is not such a form.
        std::vector<std::pair<std::string, std::string>> form_fields() const;
    };

    explicit loopback_http_server(std::string reply_body, behaviour mode = behaviour::answer);
    // Releases a silent server first, so that a test that failed does not wait for it.
    ~loopback_http_server();

    // Lets a silent server hang up.
    void release() { released_ = true; }

    std::uint16_t port() const { return port_; }

    // Waits for the server thread and hands over the request it served; what went wrong on
    // that thread is thrown here instead.
    request take_request();

private:
    void serve() noexcept;

    socket_handle listener_;
    std::uint16_t port_;
    std::string reply_body_;
    behaviour mode_;
    std::atomic<bool> released_{false};
    request request_;
    std::exception_ptr failure_;
    std::thread thread_; // last: it starts once everything it uses exists
};

} // namespace test_support
