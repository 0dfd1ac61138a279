#pragma once

#include <cstdint>
#include <vector>

#include "lxsdk/base/non_copyable.h"
#include "plugin/abi/host_api.h"

// The host suites one operation uses: each is acquired the first time the operation asks for
// it and every one is released when the operation ends, so no suite stays acquired between
// two calls from the host.
class HostSuites : lxsdk::non_copyable_non_moveable {
public:
    // basic may be null: then no suite is ever found.
    explicit HostSuites(host::basic_suite const* basic);
    ~HostSuites();

    // The table of Suite (a host_api.h suite type), or null when the host refused it.
    template <class Suite>
    Suite const* get() {
        return static_cast<Suite const*>(acquire(Suite::name, Suite::version));
    }

private:
    struct acquired {
        char const* name;
        std::int32_t version;
        void const* table;
    };

    void const* acquire(char const* name, std::int32_t version);

    host::basic_suite const* basic;
    std::vector<acquired> suites;
};
