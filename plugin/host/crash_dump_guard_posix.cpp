#include "plugin/host/crash_dump_guard.h"

// Natively the plug-in only runs in tests; a fault there should stop the test where it
// happened, under the sanitizers.
crash_dump_guard::crash_dump_guard() : outer_depth(0) {}

crash_dump_guard::~crash_dump_guard() = default;
