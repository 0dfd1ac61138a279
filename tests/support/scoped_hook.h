#pragma once

#include <utility>

// Puts `value` into a global hook (a function pointer, a table, a map) for the life of the
// guard and then back what was there, so that a test that fails half-way never leaves its
// hook to the tests after it.
template <class T>
class scoped_hook {
public:
    scoped_hook(T& hook, T value) : slot(hook), saved(std::exchange(hook, std::move(value))) {}
    ~scoped_hook() { slot = std::move(saved); }
    scoped_hook(scoped_hook const&) = delete;
    scoped_hook& operator=(scoped_hook const&) = delete;

private:
    T& slot;
    T saved;
};

// The same for a hook behind a setter that answers the value it replaces.
template <class T, class Setter>
class scoped_setting {
public:
    scoped_setting(Setter setter, T const& value) : set(setter), saved(setter(value)) {}
    ~scoped_setting() { set(saved); }
    scoped_setting(scoped_setting const&) = delete;
    scoped_setting& operator=(scoped_setting const&) = delete;

private:
    Setter set;
    T saved;
};

// The same for a hook behind a setter that answers nothing, whose empty value is the
// default (no hook).
template <class T>
class installed_hook {
public:
    using setter = void (*)(T);
    installed_hook(setter install, T value) : set(install) { install(std::move(value)); }
    ~installed_hook() { set(T{}); }
    installed_hook(installed_hook const&) = delete;
    installed_hook& operator=(installed_hook const&) = delete;

private:
    setter set;
};
