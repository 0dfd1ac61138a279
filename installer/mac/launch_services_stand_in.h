#pragma once

// The part of the system's application registry the installer asks, for the GNUstep build,
// where there is none: the applications that open a file are the application folders named
// by the environment, so that a test (or a test's installer process) chooses the installed
// hosts. Object references are Foundation objects, released with CFRelease as on the system.

#include <cstdint>

struct stand_in_url;
struct stand_in_array;
using CFURLRef = stand_in_url const*;
using CFArrayRef = stand_in_array const*;
using CFTypeRef = void const*;
using LSRolesMask = std::uint32_t;

inline constexpr LSRolesMask kLSRolesAll = 0xFFFFFFFFu;

// The application folders of LX_STAND_IN_APPLICATIONS (absolute, separated by ':') as file
// URLs, in that order, whatever the url; null when the variable names none. The caller
// releases the list.
CFArrayRef LSCopyApplicationURLsForURL(CFURLRef url, LSRolesMask roles);

void CFRelease(CFTypeRef object);

namespace installer::stand_in {

inline constexpr char applications_variable[] = "LX_STAND_IN_APPLICATIONS";

} // namespace installer::stand_in
