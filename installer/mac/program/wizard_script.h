#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/event_object.h"
#include "lxsdk/ui/widget.h"

class InstallerUI;

// Test hook: plays a script of a user's actions on the wizard, so that a test can drive the
// real application from outside. It exists only when LX_INSTALLER_SCRIPT is set, to steps
// separated by spaces; each waits for the wizard to be ready for it, acts as the user would
// (the pointer moved over a button and clicked, a key pressed, the close box) and says on
// standard output, one line each, what it did and what the wizard shows then:
//   next        Next, once it is enabled; said once the next page shows   "next: page 2"
//   cancel      Cancel (or Finish)                                        "cancel: Finish"
//   confirm     Return in the question the wizard asks, once it is open   "confirm: Exit Installer"
//   installing  nothing, once a host version is being installed           "installing: CC2015"
//   finished    nothing, once the run has ended and Cancel reads Finish   "finished: <outcome>"
//   close       the wizard's close box                                    "close"
//   quit        asks the application to terminate                         "quit"
// It starts with "shown: page 0" once the wizard is on the screen. A step that cannot be
// played within 30 seconds ends the script with "stuck: <step>".
class wizard_script {
public:
    static constexpr char variable[] = "LX_INSTALLER_SCRIPT";

    // The script the environment asks for, played on `wizard` from its own timer; null when
    // the variable is not set.
    static std::unique_ptr<wizard_script> from_environment(InstallerUI& wizard);

    wizard_script(InstallerUI& wizard, std::vector<std::string> steps);
    ~wizard_script();
    wizard_script(wizard_script const&) = delete;
    wizard_script& operator=(wizard_script const&) = delete;

private:
    void tick(lxsdk::ui::event_info const& info);
    // Plays one step as far as the wizard lets it; true once it is done.
    bool play(std::string const& step);
    bool wizard_in_front() const;
    void click(lxsdk::ui::widget const& button);

    InstallerUI& wizard;
    // "shown" first, then the script's.
    std::vector<std::string> steps;
    std::size_t current = 0;
    // The page a click on Next was made on, while its page has not shown.
    int clicked_on = -1;
    std::chrono::steady_clock::time_point step_started;
    // Owns the timer's handler.
    lxsdk::ui::event_object listener;
};
