#include "installer/mac/program/wizard_script.h"

#import <AppKit/AppKit.h>
#ifdef GNUSTEP
#import <GNUstepGUI/GSDisplayServer.h>
#else
#include <CoreGraphics/CoreGraphics.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <utility>

#include "installer/installer_ui.h"
#include "lxsdk/ui/event_manager.h"

namespace {

using namespace std::chrono_literals;

// Well apart from the wizard's own timers, which live on its pages.
constexpr std::uint32_t script_timer = 0x5C41;
constexpr std::uint32_t tick_ms = 100;
constexpr auto step_time = 30s;

constexpr std::string_view known_steps[] = {"next",     "cancel", "confirm", "installing",
                                            "finished", "close",  "quit"};

void say(std::string const& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

NSWindow* ns_window_of(lxsdk::ui::window& w) {
    return static_cast<NSWindow*>(w.native_window->hwnd);
}

// The pointer over `p`, in units from the top-left corner of the window's client area: the
// toolkit asks the pointer, not the event, where the mouse is.
void place_pointer(NSWindow* window, lxsdk::math::_vec2<int> p) {
    NSRect const content = [window contentRectForFrameRect:[window frame]];
    NSPoint const screen = NSMakePoint(content.origin.x + p.x + 0.5,
                                       content.origin.y + content.size.height - p.y - 0.5);
#ifdef GNUSTEP
    [GSCurrentServer() setMouseLocation:screen onScreen:0];
#else
    CGFloat const top = [[[NSScreen screens] objectAtIndex:0] frame].size.height;
    CGWarpMouseCursorPosition(CGPointMake(screen.x, top - screen.y));
#endif
}

void post_mouse(NSWindow* window, NSEventType type) {
    [NSApp
        postEvent:[NSEvent mouseEventWithType:type
                                     location:[window convertScreenToBase:[NSEvent mouseLocation]]
                                modifierFlags:0
                                    timestamp:[NSDate timeIntervalSinceReferenceDate]
                                 windowNumber:[window windowNumber]
                                      context:nil
                                  eventNumber:0
                                   clickCount:1
                                     pressure:1.0f]
          atStart:NO];
}

void post_return_key(NSWindow* window) {
    for (NSEventType type : {NSKeyDown, NSKeyUp})
        [NSApp postEvent:[NSEvent keyEventWithType:type
                                                location:NSZeroPoint
                                           modifierFlags:0
                                               timestamp:[NSDate timeIntervalSinceReferenceDate]
                                            windowNumber:[window windowNumber]
                                                 context:nil
                                              characters:@"\r"
                             charactersIgnoringModifiers:@"\r"
                                               isARepeat:NO
                                                 keyCode:36]
                 atStart:NO];
}

std::string text_of(NSString* text) {
    char const* const bytes = [text UTF8String];
    return bytes ? bytes : "";
}

} // namespace

std::unique_ptr<wizard_script> wizard_script::from_environment(InstallerUI& wizard) {
    char const* const script = std::getenv(variable);
    if (!script)
        return nullptr;
    std::vector<std::string> steps;
    std::istringstream words(script);
    for (std::string step; words >> step;)
        steps.push_back(step);
    return std::make_unique<wizard_script>(wizard, std::move(steps));
}

wizard_script::wizard_script(InstallerUI& w, std::vector<std::string> script)
    : wizard(w), step_started(std::chrono::steady_clock::now()) {
    steps.push_back("shown");
    for (std::string& step : script) {
        if (std::find(std::begin(known_steps), std::end(known_steps), step) ==
            std::end(known_steps)) {
            say("unknown step: " + step);
            return;
        }
        steps.push_back(std::move(step));
    }
    lxsdk::ui::widget& root = wizard.get_root_widget();
    lxsdk::ui::event_manager::instance().add_event(
        &root, &listener, lxsdk::ui::event_type::timer,
        [this](lxsdk::ui::event_info const& info) { tick(info); });
    root.add_timer(script_timer, tick_ms, false);
}

wizard_script::~wizard_script() {
    wizard.get_root_widget().remove_timer(script_timer);
}

void wizard_script::tick(lxsdk::ui::event_info const& info) {
    if (info.value != script_timer || current >= steps.size())
        return;
    auto const now = std::chrono::steady_clock::now();
    if (play(steps[current])) {
        ++current;
        step_started = now;
    } else if (now - step_started > step_time) {
        say("stuck: " + steps[current]);
        current = steps.size();
    }
}

bool wizard_script::play(std::string const& step) {
    NSWindow* const window = ns_window_of(wizard);
    if (step == "shown") {
        if (![window isVisible])
            return false;
        say("shown: page " + std::to_string(wizard.current_page));
    } else if (step == "next") {
        if (clicked_on == -1) {
            if (wizard_in_front() && wizard.next_button.is_usable()) {
                clicked_on = wizard.current_page;
                click(wizard.next_button);
            }
            return false;
        }
        if (wizard.current_page == clicked_on)
            return false;
        clicked_on = -1;
        say("next: page " + std::to_string(wizard.current_page));
    } else if (step == "cancel") {
        if (!wizard_in_front() || !wizard.cancel_button.is_usable())
            return false;
        std::string const caption = wizard.cancel_button.caption;
        click(wizard.cancel_button);
        say("cancel: " + caption);
    } else if (step == "confirm") {
        NSWindow* const question = [NSApp modalWindow];
        if (!question || question == window || ![question isVisible])
            return false;
        post_return_key(question);
        say("confirm: " + text_of([question title]));
    } else if (step == "installing") {
        installer::slot_status const codes = wizard.system.get_status();
        auto const slot = std::find(codes.begin(), codes.end(), installer::installing);
        if (slot == codes.end())
            return false;
        say(std::string("installing: ") +
            installer::host_version_names[static_cast<std::size_t>(slot - codes.begin())]);
    } else if (step == "finished") {
        if (!wizard.finished)
            return false;
        say("finished: " + wizard.installing_title.text);
    } else if (step == "close") {
        say("close");
        [window performClose:nil];
    } else if (step == "quit") {
        say("quit");
        [NSApp terminate:nil];
    }
    return true;
}

bool wizard_script::wizard_in_front() const {
    NSWindow* const window = ns_window_of(wizard);
    return [NSApp modalWindow] == window && [window isVisible];
}

void wizard_script::click(lxsdk::ui::widget const& button) {
    NSWindow* const window = ns_window_of(wizard);
    lxsdk::math::_vec2<int> const at = button.calc_absolute_pos();
    place_pointer(window, {at.x + button.rect.w / 2, at.y + button.rect.h / 2});
    post_mouse(window, NSLeftMouseDown);
    post_mouse(window, NSLeftMouseUp);
}
