/*
 * Serves one HTTP exchange on a background thread and picks apart what the client sent. The
 * constructor opens the listener and starts the thread, which accepts, reads a request and then
 * replies or holds the connection. request_ and failure_ have no lock: the thread writes them, and
 * take_request() reads them only after joining it. released_ is atomic because release() sets it
 * while the thread may be polling it.
 */
#include "tests/support/loopback_http_server.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace test_support {

namespace {

// Long enough for a slow first start under Wine, short enough that a client that never
// connects fails the test instead of hanging it.
constexpr std::chrono::milliseconds wait_limit{20'000};

bool same_ignoring_case(std::string_view a, std::string_view b) {
    // The four-iterator form compares lengths too, so "Content" does not match "Content-Length".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

void receive_more(socket_handle const& connection, std::string& data) {
    char chunk[4096];
    std::size_t const received = connection.receive(chunk, sizeof chunk, wait_limit);
    // Zero bytes means the peer closed its side. Without this throw the loops in read_request()
    // would spin, as no more data can come.
    if (received == 0)
        throw std::runtime_error("the client closed the connection before the request ended");
    data.append(chunk, received);
}

loopback_http_server::request read_request(socket_handle const& connection) {
    std::string data;
    std::size_t head_end;
    // The whole buffer is searched again after each read, because the blank line may be split
    // between two reads. Bytes of the body may already follow it.
    while ((head_end = data.find("\r\n\r\n")) == std::string::npos)
        receive_more(connection, data);

    loopback_http_server::request request;
    std::size_t const line_end = data.find("\r\n");
    request.request_line = data.substr(0, line_end);
    // The first line break of the blank line is kept, so the last header ends in CRLF too. For
    // "A\r\nB: 1\r\n\r\n", line_end is 1 and head_end is 7, giving the 6 characters "B: 1\r\n".
    request.headers = data.substr(line_end + 2, head_end + 2 - (line_end + 2));

    // Without a Content-Length the request has no body (chunked bodies are not understood).
    std::string const length_text = request.header("Content-Length");
    std::size_t length = 0;
    if (!length_text.empty()) {
        char const* const text_end = length_text.data() + length_text.size();
        auto const [end, error] = std::from_chars(length_text.data(), text_end, length);
        // from_chars stops quietly at the first non-digit, so "12x" parses as 12; the check on end
        // rejects it.
        if (error != std::errc{} || end != text_end)
            throw std::runtime_error("bad Content-Length \"" + length_text + "\"");
    }

    std::size_t const body_start = head_end + 4;
    // The head was found complete, so data holds at least body_start bytes and the unsigned
    // subtraction cannot wrap.
    while (data.size() - body_start < length)
        receive_more(connection, data);
    request.body = data.substr(body_start, length);
    return request;
}

// Waits, in short steps so that release() is noticed, until the client hangs up. A reset
// connection counts as hung up as well.
void hold_until_hang_up(socket_handle const& connection, std::atomic<bool> const& released) {
    auto const give_up = std::chrono::steady_clock::now() + wait_limit;
    while (!released && std::chrono::steady_clock::now() < give_up) {
        if (!connection.readable(std::chrono::milliseconds(50)))
            continue;
        char ignored[4096];
        try {
            if (connection.receive(ignored, sizeof ignored, wait_limit) == 0)
                return;
        } catch (std::system_error const&) {
            return;
        }
    }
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
        // For a blank value find_first_not_of() gives npos; min() turns that into the full size,
        // leaving an empty string.
        value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
        return std::string(value);
    }
    return {};
}

std::vector<std::pair<std::string, std::string>>
loopback_http_server::request::form_fields() const {
    std::string const content_type = header("Content-Type");
    std::string const boundary_key = "boundary=";
    std::size_t const boundary_at = content_type.find(boundary_key);
    if (content_type.rfind("multipart/form-data;", 0) != 0 || boundary_at == std::string::npos)
        return {};
    std::string const delimiter = "\r\n--" + content_type.substr(boundary_at + boundary_key.size());
    // The first delimiter of a body has no line break of its own before it.
    std::string const text = "\r\n" + body;

    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t at = text.find(delimiter);
    while (at != std::string::npos) {
        std::size_t const start = at + delimiter.size();
        // Two dashes right after a delimiter mark the closing one, with no part behind it.
        if (text.compare(start, 2, "--") == 0)
            break;
        std::size_t const next = text.find(delimiter, start);
        std::string const part = text.substr(start, next - start);
        std::size_t const content_at = part.find("\r\n\r\n");
        std::size_t const name_at = part.find("name=\"");
        if (content_at == std::string::npos || name_at == std::string::npos)
            break;
        std::size_t const name_end = part.find('"', name_at + 6);
        fields.emplace_back(part.substr(name_at + 6, name_end - (name_at + 6)),
                            part.substr(content_at + 4));
        // The delimiter that ends this part also opens the next; npos here ends the loop.
        at = next;
    }
    return fields;
}

loopback_http_server::loopback_http_server(std::string reply_body, behaviour mode)
    : listener_(socket_handle::listen_on_loopback()), port_(listener_.local_port()),
      reply_body_(std::move(reply_body)), mode_(mode), thread_([this] { serve(); }) {}

loopback_http_server::~loopback_http_server() {
    release();
    if (thread_.joinable())
        thread_.join();
}

// Can be called once: the join leaves thread_ unjoinable, so a second call throws
// std::system_error. With a silent server it blocks until the hang-up, the release or the time
// limit.
loopback_http_server::request loopback_http_server::take_request() {
    thread_.join();
    if (failure_)
        std::rethrow_exception(failure_);
    return std::move(request_);
}

// An exception leaving a thread function would end the program, so each one is stored for
// take_request() to rethrow. The connection is local to the try block and is closed before the
// thread ends, on success and failure alike.
void loopback_http_server::serve() noexcept {
    try {
        socket_handle const connection = listener_.accept(wait_limit);
        request_ = read_request(connection);
        if (mode_ == behaviour::stay_silent)
            hold_until_hang_up(connection, released_);
        else
            connection.send_all(reply(reply_body_));
    } catch (...) {
        failure_ = std::current_exception();
    }
}

} // namespace test_support
