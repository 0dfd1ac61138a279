#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace test_support {

// Owner of one TCP socket, with the few blocking calls a loopback test server needs. Every
// wait has a limit, so a client that never comes cannot hang a test. Failures throw
// std::system_error (std::runtime_error for a wait that ran out).
class socket_handle {
public:
#ifdef _WIN32
    using native_type = std::uintptr_t; // SOCKET
#else
    using native_type = int;
#endif
    static constexpr native_type invalid = static_cast<native_type>(-1);

    socket_handle() = default;
    socket_handle(socket_handle&& other) noexcept : socket_(other.release()) {}
    socket_handle& operator=(socket_handle&& other) noexcept {
        if (this != &other) {
            close();
            socket_ = other.release();
        }
        return *this;
    }
    socket_handle(socket_handle const&) = delete;
    socket_handle& operator=(socket_handle const&) = delete;
    ~socket_handle() {
        close();
    }

    // A socket listening on 127.0.0.1, on a port the system picks (see local_port).
    static socket_handle listen_on_loopback();

    std::uint16_t local_port() const;
    socket_handle accept(std::chrono::milliseconds limit) const;
    // Whether something can be received (data or the peer's hang-up) within the limit.
    bool readable(std::chrono::milliseconds limit) const;
    // Reads what has arrived, at most `size` bytes; 0 when the peer has closed its side.
    std::size_t receive(char* data, std::size_t size, std::chrono::milliseconds limit) const;
    void send_all(std::string_view data) const;

private:
    explicit socket_handle(native_type socket) : socket_(socket) {}
    native_type release() noexcept {
        return std::exchange(socket_, invalid);
    }
    void close() noexcept;

    native_type socket_ = invalid;
};

} // namespace test_support
