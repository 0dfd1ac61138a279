// Any bytes as a package file: the reader answers one of its codes and never writes
// outside its destination. A package the memory reader unpacks completely must unpack
// completely, to the same files, from a file too: both readers follow one set of rules.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "lxsdk/utils/lxpacker.h"
#include "tests/fuzz/lxpacker_fuzz_sandbox.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lxpacker_fuzz::limit_file_sizes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    namespace lxpacker = lxsdk::utils::lxpacker;
    lxpacker_fuzz::sandbox sandbox;
    auto const package = sandbox.path() / "package.lxpack";
    {
        std::ofstream out(package, std::ios::binary);
        out.write(reinterpret_cast<char const*>(data), static_cast<std::streamsize>(size));
        if (!out.flush())
            lxpacker_fuzz::fail("cannot write the package");
    }
    int const result = lxpacker::unpack_files(lxsdk::filesystem::file_path(package.string()),
                                              sandbox.destination());
    if (!lxpacker_fuzz::is_result(result))
        lxpacker_fuzz::fail("unknown result " + std::to_string(result));
    sandbox.check("package.lxpack");

    if (lxpacker::unpack_files(data, size, sandbox.destination("dest_memory")) == lxpacker::ok &&
        (result != lxpacker::ok || sandbox.tree() != sandbox.tree("dest_memory")))
        lxpacker_fuzz::fail("the readers disagree");
    return 0;
}
