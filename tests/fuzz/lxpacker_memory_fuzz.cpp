// Any bytes as a package held in memory: the reader answers one of its codes, never reads
// past the bytes it was given (the fuzzer hands them over in a buffer of exactly that size)
// and never writes outside its destination.
#include <cstddef>
#include <cstdint>

#include "lxsdk/utils/lxpacker.h"
#include "tests/fuzz/lxpacker_fuzz_sandbox.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lxpacker_fuzz::limit_file_sizes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    lxpacker_fuzz::sandbox sandbox;
    int const result = lxsdk::utils::lxpacker::unpack_files(data, size, sandbox.destination());
    if (!lxpacker_fuzz::is_result(result))
        lxpacker_fuzz::fail("unknown result " + std::to_string(result));
    sandbox.check();
    return 0;
}
