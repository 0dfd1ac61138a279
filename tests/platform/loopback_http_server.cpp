#include "tests/platform/loopback_http_server.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <stdexcept>
#include <string>
#include <utility>

namespace test_support {

namespace {

// Long enough for a slow first start under Wine, short enough that a client that never
// connects fails the test instead of hanging it.
constexpr std::chrono::milliseconds wait_limit{20'000};

bool same_ignoring_case(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

void receive_more(socket_handle const& connection, std::string& data) {
    char chunk[4096];
    std::size_t const received = connection.receive(chunk, sizeof chunk, wait_limit);
    if (received == 0)
        throw std::runtime_error("the client closed the connection before the request ended");
    data.append(chunk, received);
}

loopback_http_server::request read_request(socket_handle const& connection) {
    std::string data;
    std::size_t head_end;
    while ((head_end = data.find("\r\n\r\n")) == std::string::npos)
        receive_more(connection, data);

    loopback_http_server::request request;
    std::size_t const line_end = data.find("\r\n");
    request.request_line = data.substr(0, line_end);
    request.headers = data.substr(line_end + 2, head_end + 2 - (line_end + 2));

    // Without a Content-Length the request has no body (chunked bodies are not understood).
    std::string const length_text = request.header("Content-Length");
    std::size_t length = 0;
    if (!length_text.empty()) {
        char const* const text_end = length_text.data() + length_text.size();
        auto const [end, error] = std::from_chars(length_text.data(), text_end, length);
        if (error != std::errc{} || end != text_end)
            throw std::runtime_error("bad Content-Length \"" + length_text + "\"");
    }

    std::size_t const body_start = head_end + 4;
    while (data.size() - body_start < length)
        receive_more(connection, data);
    request.body = data.substr(body_start, length);
    return request;
}

std::string reply(std::string const& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

std::string loopback_http_server::request::header(std::string_view name) const {
    std::string_view rest = headers;
    while (!rest.empty()) {
        std::size_t const line_end = rest.find("\r\n");
        std::string_view const line = rest.substr(0, line_end);
        rest.remove_prefix(line_end == std::string_view::npos ? rest.size() : line_end + 2);
        std::size_t const colon = line.find(':');
        if (colon == std::string_view::npos || !same_ignoring_case(line.substr(0, colon), name))
            continue;
        std::string_view value = line.substr(colon + 1);
        value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
        return std::string(value);
    }
    return {};
}

loopback_http_server::loopback_http_server(std::string reply_body)
    : listener_(socket_handle::listen_on_loopback()), port_(listener_.local_port()),
      reply_body_(std::move(reply_body)), thread_([this] { serve(); }) {}

loopback_http_server::~loopback_http_server() {
    if (thread_.joinable())
        thread_.join();
}

loopback_http_server::request loopback_http_server::take_request() {
    thread_.join();
    if (failure_)
        std::rethrow_exception(failure_);
    return std::move(request_);
}

void loopback_http_server::serve() noexcept {
    try {
        socket_handle const connection = listener_.accept(wait_limit);
        request_ = read_request(connection);
        connection.send_all(reply(reply_body_));
    } catch (...) {
        failure_ = std::current_exception();
    }
}

} // namespace test_support
