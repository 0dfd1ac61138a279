#pragma once

#include <exception>
#include <string>

namespace installer {

// What the installer tells the user of a failure outside the installation itself: the
// exception's message, or "an unknown error" for one that carries none.
std::string failure_reason(std::exception_ptr const& error);

} // namespace installer
