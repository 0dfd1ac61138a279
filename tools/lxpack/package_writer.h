#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lxpack {

// Builds the bytes of a package: the magic, the folder table, the file table, then the
// zlib stream of every non-empty file in table order, so that the first stream follows
// the last entry directly (for a one-file package: its stream right after its entry).
// The readers read the table as one run and reach each stream through its data_offset.
// Names are stored exactly as given; the tool turns separators into '\' before.
class package_writer {
public:
    void add_folder(std::string name);
    void add_file(std::string name, std::string content, std::int64_t creation_time,
                  std::int64_t modification_time);

    // Throws std::length_error when a file or the package does not fit the format's 32-bit
    // sizes and offsets.
    std::string bytes() const;

private:
    struct file_entry {
        std::string name;
        std::string content;
        std::int64_t creation_time;
        std::int64_t modification_time;
    };

    std::vector<std::string> folders;
    std::vector<file_entry> files;
};

} // namespace lxpack
