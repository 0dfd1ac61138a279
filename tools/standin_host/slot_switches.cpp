/*
 * Turns switch texts into a map from suite, version and slot to a failure code or a fault, and
 * looks slots up in it. Malformed text throws std::invalid_argument with the whole switch quoted.
 * Naming a slot twice keeps the later switch, whichever kind it is.
 */
#include "tools/standin_host/slot_switches.h"

#include <stdexcept>

namespace standin {

namespace {

int number(std::string const& text, std::string const& whole) {
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (std::exception const&) {
        used = 0;
    }
    // std::stoi stops at the first character it cannot use, so "12x" uses 2 of 3 and is refused.
    // Empty text needs its own test, since there 0 used equals a size of 0.
    if (text.empty() || used != text.size())
        throw std::invalid_argument("switch \"" + whole + "\": \"" + text + "\" is no number");
    return value;
}

// Splits "Suite Name:version:slot" from its right end: suite names hold no ':', but the
// rule keeps them free to.
slot_switches::key parse_key(std::string const& text, std::string const& whole) {
    auto const last = text.rfind(':');
    // "A:B:2:5" gives suite "A:B", version 2 and slot 5. Without the test for 0, last - 1 would
    // wrap around.
    auto const middle =
        last == std::string::npos || last == 0 ? std::string::npos : text.rfind(':', last - 1);
    if (middle == std::string::npos || middle == 0)
        throw std::invalid_argument("switch \"" + whole + "\" is not \"Suite Name:version:slot\"");
    return {text.substr(0, middle), number(text.substr(middle + 1, last - middle - 1), whole),
            number(text.substr(last + 1), whole)};
}

} // namespace

void slot_switches::add_fail(std::string const& whole) {
    auto const equals = whole.rfind('=');
    if (equals == std::string::npos)
        throw std::invalid_argument("switch \"" + whole + "\" has no \"=code\"");
    auto const code = number(whole.substr(equals + 1), whole);
    if (code == host::no_error)
        throw std::invalid_argument("switch \"" + whole + "\": a failure's code is not 0");
    switches[parse_key(whole.substr(0, equals), whole)] = {kind::fail, code};
}

void slot_switches::add_fault(std::string const& whole) {
    switches[parse_key(whole, whole)] = {kind::fault, host::no_error};
}

slot_switches::action slot_switches::find(std::string const& suite, std::int32_t version,
                                          int slot) const {
    auto const found = switches.find({suite, version, slot});
    // A slot without a switch gets the default action, kind::none.
    return found == switches.end() ? action{} : found->second;
}

} // namespace standin
