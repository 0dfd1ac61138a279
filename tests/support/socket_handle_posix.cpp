/*
 * Implements the socket owner on POSIX sockets, with poll() setting a time limit before each
 * accept and receive. A failed call becomes a std::system_error built from errno, an expired wait
 * a std::runtime_error. New descriptors go straight into a socket_handle, so a throw in a later
 * step still closes them.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "tests/support/socket_handle.h"

namespace test_support {

namespace {

// Must be called right after the failed call, before anything else can overwrite errno. The code
// is copied into the exception before unwinding closes any socket.
[[noreturn]] void throw_last_error(char const* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

bool poll_readable(int socket, std::chrono::milliseconds limit, char const* what) {
    pollfd entry{socket, POLLIN, 0};
    int const ready = ::poll(&entry, 1, static_cast<int>(limit.count()));
    if (ready < 0)
        throw_last_error(what);
    // Zero means the time ran out. A hang-up or socket error also counts as ready, so the
    // following call on the socket reports it.
    return ready != 0;
}

void wait_readable(int socket, std::chrono::milliseconds limit, char const* what) {
    if (!poll_readable(socket, limit, what))
        throw std::runtime_error(std::string(what) + ": timed out");
}

} // namespace

socket_handle socket_handle::listen_on_loopback() {
    socket_handle listener(::socket(AF_INET, SOCK_STREAM, 0));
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
    socklen_t size = sizeof address;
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
    return poll_readable(socket_, limit, "poll");
}

std::size_t socket_handle::receive(char* data, std::size_t size,
                                   std::chrono::milliseconds limit) const {
    wait_readable(socket_, limit, "recv");
    ssize_t const received = ::recv(socket_, data, size, 0);
    if (received < 0)
        throw_last_error("recv");
    return static_cast<std::size_t>(received);
}

void socket_handle::send_all(std::string_view data) const {
    while (!data.empty()) {
        // MSG_NOSIGNAL: a client that hung up must fail the send, not kill the test program.
        ssize_t const sent = ::send(socket_, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent < 0)
            throw_last_error("send");
        // send() may take just part of the data: if 60 of 100 bytes go out, the loop goes on with
        // the other 40.
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
}

void socket_handle::close() noexcept {
    // release() marks the handle invalid before the descriptor is closed, so a repeated close()
    // does nothing.
    if (socket_ != invalid)
        ::close(release());
}

} // namespace test_support
