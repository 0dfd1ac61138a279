#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "plugin/abi/host_api.h"

namespace standin {

// Slots told to misbehave for a run: to fail with an error code, or to fault, handing the
// caller a null pointer to read through where it expects the host's data, so that the
// plug-in's own handling of both can be watched.
class slot_switches {
public:
    enum class kind { none, fail, fault };
    struct action {
        kind what = kind::none;
        host::error_code code = host::no_error;
    };

    // "Suite Name:version:slot=code" makes the slot fail; "Suite Name:version:slot" makes
    // it fault. A malformed switch throws std::invalid_argument.
    void add_fail(std::string const& whole);
    void add_fault(std::string const& whole);

    action find(std::string const& suite, std::int32_t version, int slot) const;
    bool empty() const { return switches.empty(); }

    using key = std::tuple<std::string, std::int32_t, int>;
    std::map<key, action> const& all() const { return switches; }

private:
    std::map<key, action> switches;
};

} // namespace standin
