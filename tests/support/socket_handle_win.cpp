/*
 * Implements the socket owner on Winsock, with select() setting a time limit before each accept
 * and receive. listen_on_loopback() starts Winsock before it creates a socket; the other calls
 * rely on that having happened. Failed calls become std::system_error and expired waits
 * std::runtime_error.
 */
#include <winsock2.h>

#include <stdexcept>
#include <string>
#include <system_error>

#include "tests/support/socket_handle.h"

namespace test_support {

namespace {

// Winsock reports through WSAGetLastError() rather than errno, and its codes are Windows system
// errors, hence system_category().
[[noreturn]] void throw_last_error(char const* what) {
    throw std::system_error(WSAGetLastError(), std::system_category(), what);
}

// Winsock counts its users; the sockets of the test program hold one use between them for
// the whole run.
void start_winsock() {
    struct winsock_use {
        int error;
        winsock_use() {
            WSADATA data;
            error = WSAStartup(MAKEWORD(2, 2), &data);
        }
        ~winsock_use() {
            // WSACleanup() may be called only to match a WSAStartup() that succeeded.
            if (error == 0)
                WSACleanup();
        }
    };
    // Built on the first call and destroyed at program exit. The constructor stores its error
    // instead of throwing, so a failed start is not retried and each later call throws the same
    // error.
    static winsock_use const use;
    if (use.error != 0)
        throw std::system_error(use.error, std::system_category(), "WSAStartup");
}

bool select_readable(SOCKET socket, std::chrono::milliseconds limit, char const* what) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket, &readable);
    // timeval wants seconds and microseconds: 1250 ms becomes 1 s and 250 * 1000 = 250000 us.
    timeval wait{static_cast<long>(limit.count() / 1000),
                 static_cast<long>(limit.count() % 1000) * 1000};
    // Winsock ignores the first argument, which elsewhere is the highest descriptor plus one. A
    // result of 0 means the time ran out.
    int const ready = ::select(0, &readable, nullptr, nullptr, &wait);
    if (ready == SOCKET_ERROR)
        throw_last_error(what);
    return ready != 0;
}

void wait_readable(SOCKET socket, std::chrono::milliseconds limit, char const* what) {
    if (!select_readable(socket, limit, what))
        throw std::runtime_error(std::string(what) + ": timed out");
}

} // namespace

socket_handle socket_handle::listen_on_loopback() {
    start_winsock();
    socket_handle listener(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (listener.socket_ == invalid)
        throw_last_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(listener.socket_, reinterpret_cast<sockaddr const*>(&address), sizeof address) != 0)
        throw_last_error("bind");
    if (::listen(listener.socket_, 1) != 0)
        throw_last_error("listen");
    return listener;
}

std::uint16_t socket_handle::local_port() const {
    sockaddr_in address{};
    int size = sizeof address;
    if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw_last_error("getsockname");
    return ntohs(address.sin_port);
}

socket_handle socket_handle::accept(std::chrono::milliseconds limit) const {
    wait_readable(socket_, limit, "accept");
    socket_handle connection(::accept(socket_, nullptr, nullptr));
    if (connection.socket_ == invalid)
        throw_last_error("accept");
    return connection;
}

bool socket_handle::readable(std::chrono::milliseconds limit) const {
    return select_readable(socket_, limit, "select");
}

std::size_t socket_handle::receive(char* data, std::size_t size,
                                   std::chrono::milliseconds limit) const {
    wait_readable(socket_, limit, "recv");
    // Winsock takes the length as an int, so size must fit in one.
    int const received = ::recv(socket_, data, static_cast<int>(size), 0);
    if (received == SOCKET_ERROR)
        throw_last_error("recv");
    return static_cast<std::size_t>(received);
}

void socket_handle::send_all(std::string_view data) const {
    while (!data.empty()) {
        int const sent = ::send(socket_, data.data(), static_cast<int>(data.size()), 0);
        if (sent == SOCKET_ERROR)
            throw_last_error("send");
        // Drops what was accepted, so a partial send continues with the rest.
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
}

void socket_handle::close() noexcept {
    // The handle is already invalid when closesocket() runs, so the destructor cannot close the
    // same socket again.
    if (socket_ != invalid)
        ::closesocket(release());
}

} // namespace test_support
