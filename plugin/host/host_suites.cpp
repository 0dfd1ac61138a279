#include "plugin/host/host_suites.h"

#include <cstring>

HostSuites::HostSuites(host::basic_suite const* basic_suite) : basic(basic_suite) {}

HostSuites::~HostSuites() {
    // In reverse order, as a host that nests its acquisitions expects.
    for (auto it = suites.rbegin(); it != suites.rend(); ++it)
        basic->release_suite(it->name, it->version);
}

void const* HostSuites::acquire(char const* name, std::int32_t version) {
    for (auto const& suite : suites) {
        if (suite.version == version && std::strcmp(suite.name, name) == 0)
            return suite.table;
    }
    if (!basic || !basic->acquire_suite || !basic->release_suite)
        return nullptr;
    // Reserved first, so that a suite the host handed over is always recorded for release.
    suites.reserve(suites.size() + 1);
    void const* table = nullptr;
    if (basic->acquire_suite(name, version, &table) != host::no_error)
        return nullptr;
    if (!table) {
        basic->release_suite(name, version);
        return nullptr;
    }
    suites.push_back({name, version, table});
    return table;
}
