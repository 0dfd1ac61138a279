#pragma once

#include <string>

namespace installer {

// The installer starts with the user's rights and asks the shell to start it again elevated,
// marked by this switch; only that second instance shows the wizard.
inline constexpr wchar_t elevated_switch[] = L"/UAC";

// The program's exit code when the shell could not start the elevated instance (or the user
// declined it), or when the wizard failed and a message box has said why; 0 otherwise.
inline constexpr int exit_failed = 1;

// What the start-up calls outside itself, passed in so that tests can run it without the
// wizard and without the shell's elevation prompt.
struct startup_steps {
    // Builds the wizard, runs it modally and destroys it; answers the exit code.
    int (*run_wizard)();
    // Starts program again with the given parameters through the elevation prompt; false
    // when it did not start (refused or declined).
    bool (*relaunch_elevated)(std::wstring const& program, wchar_t const* parameters);
};

// The program's start-up after the entry: the wizard when the command line holds the switch
// anywhere (case-sensitive), else the elevated relaunch of the program's own file. Answers
// the exit code. No exception leaves it: one that leaves the wizard is shown in a message
// box, and the program ends with exit_failed.
int start_installer(wchar_t const* command_line, startup_steps const& steps);

// The shell's "runas" verb, which shows the elevation prompt; the first instance does not
// wait for the second.
bool relaunch_elevated(std::wstring const& program, wchar_t const* parameters);

} // namespace installer
