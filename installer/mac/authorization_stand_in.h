#pragma once

// The administrator authorization the installer asks for, for the GNUstep build, where there
// is none. It grants without asking, and a privileged tool runs as the current user; the
// environment scripts it, so that a test (or a test's installer process) chooses what fails:
// - LX_STAND_IN_REFUSED_CALL: "AuthorizationCreate" or "AuthorizationCopyRights" fails;
// - LX_STAND_IN_FAILING_TOOL: the tool of that path fails: it writes a line, closes its
//   output, lingers a moment and exits with 1;
// - LX_STAND_IN_SLOW_TOOL: the tool of that path waits two seconds before it does its work,
//   so that a run is still under way whatever its caller does meanwhile;
// - LX_STAND_IN_LOG: a file every call is appended to, one line each with its fields
//   separated by tabs: "AuthorizationCreate", "AuthorizationCopyRights", the right's names
//   and the flags, "AuthorizationFree" and the flags, and for a tool its command line.
// Only /bin/mkdir, /bin/rm and /usr/bin/ditto run. The copy tool is a recursive copy that
// reports every file it copies, so its output outgrows what a pipe holds.

#include <cstdint>
#include <cstdio>

using OSStatus = std::int32_t;
using AuthorizationFlags = std::uint32_t;

inline constexpr OSStatus errAuthorizationSuccess = 0;
inline constexpr OSStatus errAuthorizationInvalidRef = -60002;
inline constexpr OSStatus errAuthorizationDenied = -60005;
inline constexpr OSStatus errAuthorizationCanceled = -60006;
inline constexpr OSStatus errAuthorizationInternal = -60008;
inline constexpr OSStatus errAuthorizationToolExecuteFailure = -60031;

inline constexpr AuthorizationFlags kAuthorizationFlagDefaults = 0;
inline constexpr AuthorizationFlags kAuthorizationFlagInteractionAllowed = 1;
inline constexpr AuthorizationFlags kAuthorizationFlagExtendRights = 2;
inline constexpr AuthorizationFlags kAuthorizationFlagPartialRights = 4;
inline constexpr AuthorizationFlags kAuthorizationFlagDestroyRights = 8;
inline constexpr AuthorizationFlags kAuthorizationFlagPreAuthorize = 16;

struct AuthorizationItem {
    char const* name;
    std::size_t valueLength;
    void* value;
    std::uint32_t flags;
};

struct AuthorizationItemSet {
    std::uint32_t count;
    AuthorizationItem* items;
};
using AuthorizationRights = AuthorizationItemSet;
using AuthorizationEnvironment = AuthorizationItemSet;

struct stand_in_authorization;
using AuthorizationRef = stand_in_authorization const*;

OSStatus AuthorizationCreate(AuthorizationRights const* rights,
                             AuthorizationEnvironment const* environment, AuthorizationFlags flags,
                             AuthorizationRef* authorization);

// Grants every right asked for; authorizedRights, when given, receives null.
OSStatus AuthorizationCopyRights(AuthorizationRef authorization, AuthorizationRights const* rights,
                                 AuthorizationEnvironment const* environment,
                                 AuthorizationFlags flags, AuthorizationRights** authorizedRights);

// Starts the tool with the arguments, the list ending at a null entry, in the working folder
// of the caller, as a child of the caller. The tool's input and output are the stream given
// in communicationsPipe, for the caller to close. Refused (errAuthorizationDenied) before the
// rights were copied.
OSStatus AuthorizationExecuteWithPrivileges(AuthorizationRef authorization, char const* pathToTool,
                                            AuthorizationFlags options, char* const* arguments,
                                            std::FILE** communicationsPipe);

OSStatus AuthorizationFree(AuthorizationRef authorization, AuthorizationFlags flags);

namespace installer::stand_in {

inline constexpr char refused_call_variable[] = "LX_STAND_IN_REFUSED_CALL";
inline constexpr char failing_tool_variable[] = "LX_STAND_IN_FAILING_TOOL";
inline constexpr char log_variable[] = "LX_STAND_IN_LOG";
inline constexpr char slow_tool_variable[] = "LX_STAND_IN_SLOW_TOOL";

} // namespace installer::stand_in
