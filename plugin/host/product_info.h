#pragma once

// What the plug-in calls itself in messages and file names.

// The maker's support address, named in the crash message; a build setting.
#ifndef QUORVEL_SUPPORT_ADDRESS
#define QUORVEL_SUPPORT_ADDRESS "support@lumivex.com"
#endif

namespace product_info {

// The plug-in's name in the host.
inline constexpr char display_name[] = "Quorvel";

inline constexpr int version_major = 1;
inline constexpr int version_minor = 0;
inline constexpr int version_build = 23;

inline constexpr char support_address[] = QUORVEL_SUPPORT_ADDRESS;

} // namespace product_info
