#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// A plug-in's property list as the host reads it from the module's "PIPL" resource: the
// kind, names and entry point the host needs before it calls anything in the module.
class pipl {
public:
    // Reads and checks the resource's bytes; a list the host would refuse throws
    // std::runtime_error saying why.
    static pipl parse(std::vector<std::uint8_t> const& bytes);

    std::string kind; // four-character code, as written: "AEgx"
    std::string name; // display name
    std::string category;
    std::string entry; // the 64-bit Windows entry point's export name
    std::uint32_t version = 0;
    std::uint32_t property_count = 0;
};

} // namespace standin
