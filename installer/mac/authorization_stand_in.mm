#include "installer/mac/authorization_stand_in.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lxsdk/base/handle_traits_posix.h"
#include "lxsdk/filesystem/files.h"

extern char** environ;

struct stand_in_authorization {
    // Rights are copied into an authorization that the caller holds as a constant.
    mutable bool granted = false;
};

namespace {

namespace stand_in = installer::stand_in;
using lxsdk::utils::descriptor;

constexpr std::string_view make_folder_tool = "/bin/mkdir";
constexpr std::string_view remove_tool = "/bin/rm";
constexpr std::string_view copy_tool = "/usr/bin/ditto";

struct stream_close {
    void operator()(std::FILE* stream) const noexcept { std::fclose(stream); }
};

bool scripted(char const* variable, std::string_view value) {
    char const* const set = std::getenv(variable);
    return set && value == set;
}

// One line of the log, written in one call so that the lines of several processes never mix.
void log_call(std::vector<std::string> const& fields) {
    char const* const file = std::getenv(stand_in::log_variable);
    if (!file)
        return;
    std::string line;
    for (std::string const& field : fields)
        line += (line.empty() ? "" : "\t") + field;
    line += '\n';
    descriptor const log(::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (log)
        lxsdk::filesystem::detail::write_all(log.get(), line.data(), line.size());
}

// What does a tool's work: the tool itself or the copy tool's stand-in.
std::vector<std::string> working_command(std::vector<std::string> const& command_line) {
    if (command_line.front() != copy_tool)
        return command_line;
    // The operands as the copy tool takes them: the destination becomes a copy of the source
    // folder, merged into what is there already.
    std::vector<std::string> copy = {"/bin/cp", "-R", "-p", "-T", "-v", "--"};
    copy.insert(copy.end(), command_line.begin() + 1, command_line.end());
    return copy;
}

// What runs for a tool: its work, after a pause when it is to be slow, or a scripted failure.
std::vector<std::string> stand_in_command(std::vector<std::string> const& command_line) {
    std::string const& tool = command_line.front();
    if (scripted(stand_in::failing_tool_variable, tool))
        // Its output ends well before the tool does, so that only a caller that waits for the
        // tool sees how it ended.
        return {"/bin/sh", "-c",
                "echo \"$0: failing as scripted\"; exec 0<&- 1>&-; sleep 0.2; exit 1", tool};
    std::vector<std::string> command = working_command(command_line);
    if (scripted(stand_in::slow_tool_variable, tool))
        command.insert(command.begin(), {"/bin/sh", "-c", "sleep 2; exec \"$@\"", "slow"});
    return command;
}

// Starts the command as a child whose input and output are the child's end of the socket
// pair (inherited when there is none); false when it cannot be started.
bool spawn(std::vector<std::string> const& command, descriptor const& child_end) {
    std::vector<char*> arguments;
    for (std::string const& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return false;
    bool prepared = true;
    if (child_end)
        prepared = posix_spawn_file_actions_adddup2(&actions, child_end.get(), 0) == 0 &&
                   posix_spawn_file_actions_adddup2(&actions, child_end.get(), 1) == 0;
    pid_t child = 0;
    bool const started = prepared && posix_spawn(&child, arguments.front(), &actions, nullptr,
                                                 arguments.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

} // namespace

OSStatus AuthorizationCreate(AuthorizationRights const* rights,
                             AuthorizationEnvironment const* /*environment*/,
                             AuthorizationFlags flags, AuthorizationRef* authorization) {
    log_call({"AuthorizationCreate", std::to_string(flags)});
    if (!authorization)
        return errAuthorizationInvalidRef;
    *authorization = nullptr;
    if (scripted(stand_in::refused_call_variable, "AuthorizationCreate"))
        return errAuthorizationInternal;
    auto* const made = new stand_in_authorization;
    made->granted = rights && rights->count > 0 && (flags & kAuthorizationFlagExtendRights);
    *authorization = made;
    return errAuthorizationSuccess;
}

OSStatus AuthorizationCopyRights(AuthorizationRef authorization, AuthorizationRights const* rights,
                                 AuthorizationEnvironment const* /*environment*/,
                                 AuthorizationFlags flags, AuthorizationRights** authorizedRights) {
    std::string names;
    for (std::uint32_t i = 0; rights && i < rights->count; ++i)
        names += (i ? "," : "") + std::string(rights->items[i].name ? rights->items[i].name : "");
    log_call({"AuthorizationCopyRights", names, std::to_string(flags)});
    if (authorizedRights)
        *authorizedRights = nullptr;
    if (!authorization)
        return errAuthorizationInvalidRef;
    if (scripted(stand_in::refused_call_variable, "AuthorizationCopyRights"))
        return errAuthorizationCanceled;
    authorization->granted = true;
    return errAuthorizationSuccess;
}

OSStatus AuthorizationExecuteWithPrivileges(AuthorizationRef authorization, char const* pathToTool,
                                            AuthorizationFlags /*options*/, char* const* arguments,
                                            std::FILE** communicationsPipe) {
    if (communicationsPipe)
        *communicationsPipe = nullptr;
    if (!pathToTool)
        return errAuthorizationToolExecuteFailure;
    std::vector<std::string> command_line = {pathToTool};
    for (char* const* argument = arguments; argument && *argument; ++argument)
        command_line.emplace_back(*argument);
    log_call(command_line);
    if (!authorization)
        return errAuthorizationInvalidRef;
    if (!authorization->granted)
        return errAuthorizationDenied;
    std::string_view const tool = pathToTool;
    if (tool != make_folder_tool && tool != remove_tool && tool != copy_tool)
        return errAuthorizationToolExecuteFailure;

    // The caller's stream is made before the tool starts, so that a started tool is always
    // handed over.
    std::unique_ptr<std::FILE, stream_close> stream;
    descriptor child_end;
    if (communicationsPipe) {
        int ends[2] = {-1, -1};
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return errAuthorizationToolExecuteFailure;
        descriptor parent_end(ends[0]);
        child_end.reset(ends[1]);
        stream.reset(fdopen(parent_end.get(), "r+"));
        if (!stream)
            return errAuthorizationInternal;
        parent_end.release();
    }
    if (!spawn(stand_in_command(command_line), child_end))
        return errAuthorizationToolExecuteFailure;
    if (communicationsPipe)
        *communicationsPipe = stream.release();
    return errAuthorizationSuccess;
}

OSStatus AuthorizationFree(AuthorizationRef authorization, AuthorizationFlags flags) {
    log_call({"AuthorizationFree", std::to_string(flags)});
    if (!authorization)
        return errAuthorizationInvalidRef;
    delete authorization;
    return errAuthorizationSuccess;
}
