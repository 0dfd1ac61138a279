#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace lxsdk::utils {

// A non-owning span of UTF-8 text: the text type of every toolkit interface.
class string_view {
public:
    constexpr string_view() = default;
    constexpr string_view(char const* text, std::uint64_t length) : ptr(text), len(length) {}
    string_view(char const* text) : ptr(text), len(text ? std::strlen(text) : 0) {}
    string_view(std::string const& text) : ptr(text.data()), len(text.size()) {}
    constexpr string_view(std::string_view text) : ptr(text.data()), len(text.size()) {}

    constexpr char const* data() const { return ptr; }
    constexpr std::uint64_t size() const { return len; }
    constexpr bool empty() const { return len == 0; }
    constexpr char operator[](std::uint64_t i) const { return ptr[i]; }
    constexpr char const* begin() const { return ptr; }
    constexpr char const* end() const { return ptr + len; }

    std::string to_string() const { return len ? std::string(ptr, len) : std::string(); }
    constexpr std::string_view std() const {
        return len ? std::string_view(ptr, static_cast<std::size_t>(len)) : std::string_view();
    }

    // The view without leading and trailing ASCII white space.
    string_view trim() const;

    friend bool operator==(string_view a, string_view b) { return a.std() == b.std(); }

private:
    char const* ptr = nullptr;
    std::uint64_t len = 0;
};

} // namespace lxsdk::utils
