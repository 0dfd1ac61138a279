#pragma once

#include <string>

namespace standin {

// A desktop of the process's own, entered before any window exists: a neighbour's windows
// cannot take the foreground, the keys or the cursor. Under Wine the desktop is made a
// virtual one (a size under the Explorer's desktops in the registry): its windows stay off
// the X server, where, with no window manager, destroying a shown window waits seconds for
// a withdrawal nobody confirms, and no caption is drawn, since Wine leaves a top-level
// window's frame to the window manager there. Elsewhere the registry value means nothing.
class own_desktop {
public:
    // Throws std::runtime_error when the desktop cannot be made or entered.
    explicit own_desktop(wchar_t const* prefix);
    ~own_desktop() { forget_size(); }
    // Once the desktop's first window exists the desktop is made and its size read, so
    // the value can go: a run that is ended from outside leaves nothing in the registry.
    void forget_size() const;
    // What a program started on this desktop names in its start-up information.
    std::wstring const& name() const { return desktop_name; }
    own_desktop(own_desktop const&) = delete;
    own_desktop& operator=(own_desktop const&) = delete;

private:
    std::wstring desktop_name;
};

} // namespace standin
