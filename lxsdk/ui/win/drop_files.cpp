#include "lxsdk/ui/win/drop_files.h"

#include <shlobj.h>

#include <cstring>

namespace lxsdk::ui {

global_block make_drop_files(std::vector<filesystem::file_path> const& files) {
    SIZE_T bytes = sizeof(DROPFILES) + sizeof(wchar_t);
    for (filesystem::file_path const& file : files)
        bytes += (file.native().size() + 1) * sizeof(wchar_t);
    global_block block(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!block)
        return block;
    global_lock const locked(block.get());
    auto* const out = static_cast<std::uint8_t*>(locked.get());
    if (!out) {
        block.reset();
        return block;
    }
    DROPFILES header{};
    header.pFiles = sizeof(DROPFILES);
    header.fWide = TRUE;
    std::memcpy(out, &header, sizeof header);
    std::size_t at = sizeof header;
    for (filesystem::file_path const& file : files) {
        std::size_t const name_bytes = (file.native().size() + 1) * sizeof(wchar_t);
        std::memcpy(out + at, file.native().c_str(), name_bytes);
        at += name_bytes;
    }
    return block; // the final zero unit came with the zeroed block
}

} // namespace lxsdk::ui
