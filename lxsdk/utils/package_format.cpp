#include "lxsdk/utils/package_format.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "lxsdk/base/non_copyable.h"
#include "lxsdk/base/text.h"
#include "lxsdk/filesystem/files.h"
#include "lxsdk/utils/lxpacker.h"

namespace lxsdk::utils::lxpacker::detail {

namespace {

std::int64_t get_i64(unsigned char const* bytes) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return static_cast<std::int64_t>(value);
}

char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Windows opens these names as devices in every folder, whatever the extension, so
// "a\nul.txt" would write to the null device instead of a file under the destination.
bool is_device_name(std::string_view level) {
    std::string base(level.substr(0, level.find('.')));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    std::transform(base.begin(), base.end(), base.begin(), ascii_upper);
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (base == device)
            return true;
    if (base.size() < 4 || (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0))
        return false;
    std::string_view const number = std::string_view(base).substr(3);
    // A digit, or the superscripts one to three, which Windows treats like digits here.
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" ||
           number == "\xC2\xB2" || number == "\xC2\xB3";
}

// Windows drops trailing dots and blanks from a path's last level and keeps them in every
// other, so such a level names two places ("..." even acts like ".."): it is never used.
bool is_plain_level(std::string_view level) {
    return level.back() != '.' && level.back() != ' ' && !is_device_name(level);
}

// inflate results that end the file with an error; Z_BUF_ERROR only means "no progress
// possible with this input", which the step loop handles.
bool is_inflate_error(int status) {
    return status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR;
}

// The zlib stream of one file, released on every way out of write_file.
class inflate_stream : non_copyable_non_moveable {
public:
    ~inflate_stream() {
        if (started)
            inflateEnd(&stream);
    }

    bool start() {
        started = inflateInit(&stream) == Z_OK;
        return started;
    }

    z_stream stream{};

private:
    bool started = false;
};

} // namespace

std::uint32_t get_u32(unsigned char const* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

file_fields get_file_fields(unsigned char const* bytes) {
    file_fields fields;
    fields.size = get_u32(bytes);
    fields.packed_size = get_u32(bytes + 4);
    fields.data_offset = get_u32(bytes + 8);
    fields.creation_time = get_i64(bytes + 12);
    fields.modification_time = get_i64(bytes + 20);
    return fields;
}

bool data_inside(file_fields const& fields, std::uint64_t package_size) {
    return fields.packed_size == 0 || (fields.data_offset <= package_size &&
                                       package_size - fields.data_offset >= fields.packed_size);
}

name_check relative_path(std::string_view stored, std::string& relative) {
    stored = stored.substr(0, stored.find('\0'));
    try {
        to_wstring(utils::string_view(stored));
        if (stored.empty() || stored.front() == '/' || stored.front() == '\\' ||
            stored.find(':') != std::string_view::npos)
            return name_check::unsafe;

        relative.clear();
        for (std::size_t start = 0; start <= stored.size();) {
            std::size_t end = stored.find_first_of("/\\", start);
            if (end == std::string_view::npos)
                end = stored.size();
            std::string_view const level = stored.substr(start, end - start);
            // Doubled or trailing separators leave empty levels, which name nothing.
            if (!level.empty()) {
                if (!is_plain_level(level))
                    return name_check::unsafe;
                if (!relative.empty())
                    relative += '/';
                relative += level;
            }
            start = end + 1;
        }
        return relative.empty() ? name_check::unsafe : name_check::ok;
    } catch (std::range_error const&) {
        return name_check::not_utf8;
    } catch (...) {
        // Out of memory: a name that cannot be checked is never used.
        return name_check::unsafe;
    }
}

int check_entry_name(std::string_view stored, std::string& relative, int not_utf8, int unsafe) {
    switch (relative_path(stored, relative)) {
    case name_check::not_utf8:
        return not_utf8;
    case name_check::unsafe:
        return unsafe;
    case name_check::ok:
        break;
    }
    return ok;
}

bool create_folder(filesystem::file_path const& destination, std::string const& relative) {
    try {
        return !leads_through_link(destination, relative) &&
               make_dir(destination.append(filesystem::file_path(relative)));
    } catch (...) {
        return false;
    }
}

bool leads_through_link(filesystem::file_path const& destination, std::string const& relative) {
    for (std::size_t end = relative.find('/');; end = relative.find('/', end + 1)) {
        if (is_link(destination.append(filesystem::file_path(relative.substr(0, end)))))
            return true;
        if (end == std::string::npos)
            return false;
    }
}

std::optional<std::uint64_t> filetime_from_unix(std::int64_t seconds) {
    constexpr std::int64_t seconds_from_1601_to_1970 = 11644473600;
    constexpr std::int64_t ticks_per_second = 10'000'000;
    constexpr std::int64_t latest =
        std::numeric_limits<std::int64_t>::max() / ticks_per_second - seconds_from_1601_to_1970;
    if (seconds < -seconds_from_1601_to_1970 || seconds > latest)
        return std::nullopt;
    return static_cast<std::uint64_t>((seconds + seconds_from_1601_to_1970) * ticks_per_second);
}

int write_file(filesystem::file_path const& path, file_fields const& fields, step_buffers& buffers,
               packed_range& packed) {
    std::unique_ptr<output_file> const out = open_output_file(path);
    if (!out)
        return output_open_failed;
    if (fields.packed_size == 0) {
        // An empty file keeps the times the system gave it.
        return out->close() ? ok : output_write_failed;
    }

    inflate_stream inflater;
    if (!inflater.start())
        return inflate_init_failed;
    z_stream& stream = inflater.stream;

    std::uint32_t remaining = fields.packed_size;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (remaining == 0)
            return packed_data_ended;
        std::int64_t const got = packed.read(buffers.input.data(), std::min(remaining, step_size));
        if (got < 0)
            return package_read_failed;
        if (got == 0)
            return packed_data_ended;
        remaining -= static_cast<std::uint32_t>(got);
        stream.next_in = buffers.input.data();
        stream.avail_in = static_cast<uInt>(got);
        do {
            stream.next_out = buffers.output.data();
            stream.avail_out = step_size;
            status = inflate(&stream, Z_NO_FLUSH);
            if (is_inflate_error(status))
                return inflate_failed;
            if (!out->write(buffers.output.data(), step_size - stream.avail_out))
                return output_write_failed;
        } while (stream.avail_out == 0);
    }

    // A full disk may only show when the file is closed, and a file cut short must not count
    // as unpacked.
    if (!out->close())
        return output_write_failed;
    set_file_dates(path, fields.creation_time, fields.modification_time);
    return ok;
}

} // namespace lxsdk::utils::lxpacker::detail
