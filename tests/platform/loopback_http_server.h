#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <thread>

#include "lxsdk/utils/non_copyable.h"
#include "tests/platform/socket_handle.h"

namespace test_support {

// A one-request HTTP server on 127.0.0.1 for tests of HTTP clients. On a thread of its own it
// accepts one connection, reads one request (headers and a Content-Length body), answers
// "200 OK" with a fixed body and closes. The test takes the request once the client is done.
class loopback_http_server : lxsdk::non_copyable_non_moveable {
public:
    struct request {
        std::string request_line; // "POST /path HTTP/1.1"
        std::string headers;      // the header lines, each ending in CRLF
        std::string body;

        // The value of the first header of that name (compared ignoring case), or "".
        std::string header(std::string_view name) const;
    };

    explicit loopback_http_server(std::string reply_body);
    ~loopback_http_server();

    std::uint16_t port() const { return port_; }

    // Waits for the server thread and hands over the request it served; what went wrong on
    // that thread is thrown here instead.
    request take_request();

private:
    void serve() noexcept;

    socket_handle listener_;
    std::uint16_t port_;
    std::string reply_body_;
    request request_;
    std::exception_ptr failure_;
    std::thread thread_; // last: it starts once everything it uses exists
};

} // namespace test_support
