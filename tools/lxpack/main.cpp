// lxpack: writes a package in the installers' format (a build step, never shipped).
//
//   lxpack OUTPUT [--folder STORED_FOLDER]... [--file SOURCE STORED_NAME]...
//
// Folders and files are stored in the order given (all folders come before all files in a
// package, so a file's folder may be given after it). Stored names are relative to the
// folder the installer unpacks into; '/' or '\' separate levels and are stored as '\'.
// Names the readers would refuse (empty, absolute, with a drive, ':', a level of only dots
// and spaces, a device name) are refused here. Every file gets SOURCE_DATE_EPOCH as its
// creation and modification time when that variable is set, so that a build can be
// repeated byte for byte; otherwise its source's modification time.
//
// Exit status: 0 written; 1 a source could not be read or OUTPUT not written (OUTPUT is
// then removed); 2 a usage error, a refused name or a malformed SOURCE_DATE_EPOCH.
//
// From CMake, e.g. the panel-script package:
//   add_custom_command(OUTPUT ${package}
//     COMMAND lxpack ${package} --folder "ScriptUI Panels"
//             --file ${source}/Quorvel.jsx "ScriptUI Panels/Quorvel.jsx"
//     DEPENDS lxpack ${source}/Quorvel.jsx)

#include <sys/stat.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "lxsdk/utils/package_format.h"
#include "tools/lxpack/package_writer.h"

namespace {

constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

struct usage_error {
    std::string message;
};

void usage() {
    std::cerr << "usage: lxpack OUTPUT [--folder STORED_FOLDER]... "
                 "[--file SOURCE STORED_NAME]...\n";
}

// The stored form of a name, or a usage error when a reader would refuse it.
std::string stored_name(std::string_view name) {
    std::string relative;
    if (lxsdk::utils::lxpacker::detail::relative_path(name, relative) !=
        lxsdk::utils::lxpacker::detail::name_check::ok)
        throw usage_error{"lxpack: refused name \"" + std::string(name) + "\""};
    for (char& c : relative)
        if (c == '/')
            c = '\\';
    return relative;
}

std::optional<std::int64_t> source_date_epoch() {
    char const* const text = std::getenv("SOURCE_DATE_EPOCH");
    if (!text)
        return std::nullopt;
    std::int64_t value = 0;
    char const* const end = text + std::strlen(text);
    auto const [stop, error] = std::from_chars(text, end, value);
    if (error != std::errc() || stop != end || stop == text)
        throw usage_error{"lxpack: SOURCE_DATE_EPOCH is not a whole number of seconds"};
    return value;
}

struct source_file {
    std::string content;
    std::int64_t modification_time = 0;
};

std::optional<source_file> read_source(std::string const& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    source_file source;
    source.content.resize(static_cast<std::size_t>(status.st_size));
    in.read(source.content.data(), static_cast<std::streamsize>(source.content.size()));
    if (!in.is_open() || in.fail())
        return std::nullopt;
    source.modification_time = status.st_mtim.tv_sec;
    return source;
}

int run(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-')
        throw usage_error{};
    std::string const output = argv[1];
    std::optional<std::int64_t> const fixed_time = source_date_epoch();

    lxpack::package_writer writer;
    for (int i = 2; i < argc; ++i) {
        std::string_view const option = argv[i];
        if (option == "--folder" && i + 1 < argc) {
            writer.add_folder(stored_name(argv[++i]));
        } else if (option == "--file" && i + 2 < argc) {
            std::string const source_path = argv[++i];
            std::string name = stored_name(argv[++i]);
            std::optional<source_file> source = read_source(source_path);
            if (!source) {
                std::cerr << "lxpack: cannot read " << source_path << "\n";
                return exit_failed;
            }
            std::int64_t const time = fixed_time.value_or(source->modification_time);
            writer.add_file(std::move(name), std::move(source->content), time, time);
        } else {
            throw usage_error{};
        }
    }

    std::string const bytes = writer.bytes();
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (out.fail()) {
        // A partial package must not look up to date to the build.
        std::remove(output.c_str());
        std::cerr << "lxpack: cannot write " << output << "\n";
        return exit_failed;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (usage_error const& error) {
        if (error.message.empty())
            usage();
        else
            std::cerr << error.message << "\n";
        return exit_usage;
    } catch (std::exception const& error) {
        std::cerr << error.what() << "\n";
        return exit_failed;
    }
}
