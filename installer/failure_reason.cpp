/*
 * Rethrows a captured exception so that ordinary catch clauses can sort it by type into text.
 */
#include "installer/failure_reason.h"

namespace installer {

std::string failure_reason(std::exception_ptr const& error) {
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (std::exception const& e) {
        return e.what();
    } catch (...) {
    }
    return "an unknown error";
}

} // namespace installer
