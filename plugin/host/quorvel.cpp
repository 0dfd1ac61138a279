#include "plugin/host/quorvel.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "lxsdk/base/non_copyable.h"
#include "lxsdk/base/text.h"
#include "lxsdk/filesystem/directory.h"
#include "lxsdk/filesystem/files.h"
#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/clipboard.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/file_browser.h"
#include "lxsdk/ui/keyboard.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/utils/image_buffer.h"
#include "lxsdk/utils/thread_pool.h"
#include "plugin/host/capture_png.h"
#include "plugin/host/crash_dump_guard.h"
#include "plugin/host/error_box.h"
#include "plugin/host/frame_capture.h"
#include "plugin/host/host_platform.h"
#include "plugin/host/host_text.h"
#include "plugin/host/host_version.h"
#include "plugin/popup/host_request.h"
#include "plugin/popup/popup_request.h"
#include "plugin/popup/quorvel_window.h"

using lxsdk::filesystem::file_path;
using lxsdk::ui::event_info;
using lxsdk::ui::event_type;

namespace {

constexpr char preset_category[] = "Animation Preset";
constexpr char obsolete_category[] = "_Obsolete";
constexpr char unknown_name[] = "Unknown";
constexpr char bit_depth_script[] = "app.project.bitsPerChannel";
// The handle made for the bit-depth script's reply. The reply is a number of two digits at
// most, so nothing past the handle's size is read, whichever handle the host answers with.
constexpr char bit_depth_handle_name[] = "bpcHandle";
constexpr std::size_t bit_depth_handle_size = 32;
// A first step that keeps failing is tried again after 1, 3, 7 ... and at most 63 idle calls.
constexpr int max_retry_doublings = 6;

// A name the host wrote into a buffer of N bytes, read no further than the buffer even when
// the host left it without its terminating zero. Names are only shown, looked up and made
// into file names, so a host that cut one inside a character, or wrote no UTF-8 at all,
// gives a replacement character there instead of a name that nothing can convert.
template <std::size_t N>
std::string name_in(char const (&buffer)[N]) {
    return lxsdk::utils::to_utf8_lenient(
        lxsdk::utils::to_wstring_lenient(lxsdk::utils::string_view(buffer, strnlen(buffer, N))));
}

// Captures taken within the same second of the time stamp are numbered; this many would
// take longer than the second itself.
constexpr int max_captures_per_second = 1000;

// A capture that did not reach its file, said to the user through the sender's error box.
[[noreturn]] void throw_not_written(file_path const& path) {
    throw std::runtime_error("The frame could not be saved to " + path.to_string() + ".");
}

constexpr char save_dialog_title[] = "Save to PNG";
constexpr char png_filter_name[] = "PNG files (*.png)";
constexpr char png_filter_pattern[] = "*.png";

// What the host renders for a project's bit depth.
struct world_format {
    std::int32_t type;
    std::uint32_t bytes_per_channel;
};

world_format world_format_of(std::int32_t bit_depth) {
    switch (bit_depth) {
    case host::bit_depth_8:
        return {host::world_type_8, 1};
    case host::bit_depth_16:
        return {host::world_type_16, 2};
    default:
        return {host::world_type_32, 4};
    }
}

// The frame of one capture, checked in however the capture ends.
struct checked_out_frame : lxsdk::non_copyable_non_moveable {
    explicit checked_out_frame(host::render_suite_3 const* suite_in) : suite(suite_in) {}
    ~checked_out_frame() {
        if (suite && handle)
            suite->checkin_frame(handle);
    }
    host::render_suite_3 const* const suite;
    host::frame_receipt_handle handle = nullptr;
};

// The options of one capture. The interface has no slot that disposes of them, so they stay
// with the host.
struct render_options {
    host::render_options_suite_3 const* suite;
    host::render_options_handle handle = nullptr;
};

// What to render.
struct frame_request {
    host::plugin_id plugin;
    host::item_handle item;
    host::time_value time;
    std::int32_t bit_depth;
    bool full_resolution;
};

// The 8-bit pixels hold alpha, red, green, blue; the bitmap wants blue, green, red, alpha.
// Both keep colour premultiplied, so the bytes only change their order.
void copy_reversed(std::vector<std::uint8_t> const& argb, lxsdk::ui::bitmap& frame) {
    auto const pixels = frame.lock();
    auto const width = static_cast<std::size_t>(pixels.pixel_size.x);
    for (std::size_t y = 0; y < static_cast<std::size_t>(pixels.pixel_size.y); ++y) {
        std::uint8_t const* in = argb.data() + y * width * 4;
        std::uint8_t* out = pixels.data + y * pixels.stride;
        for (std::size_t x = 0; x < width; ++x, in += 4, out += 4) {
            out[0] = in[3];
            out[1] = in[2];
            out[2] = in[1];
            out[3] = in[0];
        }
    }
    frame.unlock(pixels);
}

// Renders the composition item's frame at the time and converts it into a bitmap of square
// pixels; null when the host gave no frame or an empty one. The receipt stays with the
// caller, who checks the frame in however the capture ends.
std::unique_ptr<lxsdk::ui::bitmap> render_frame(HostSuites& suites, frame_request const& what,
                                                render_options& options,
                                                checked_out_frame& receipt) {
    auto const* worlds = suites.get<host::world_suite_2>();
    if (!options.suite || !receipt.suite || !worlds)
        return nullptr;
    world_format const format = world_format_of(what.bit_depth);

    options.suite->new_from_item(what.plugin, what.item, &options.handle);
    if (!options.handle)
        return nullptr;
    options.suite->set_time(options.handle, what.time);
    options.suite->set_world_type(options.handle, format.type);
    if (what.full_resolution)
        options.suite->set_downsample_factor(options.handle, 1, 1);

    auto const* render = receipt.suite;
    render->render_and_checkout_frame(options.handle, nullptr, nullptr, &receipt.handle);
    if (!receipt.handle)
        return nullptr;
    host::world_handle world = nullptr;
    render->get_receipt_world(receipt.handle, &world);
    void* base = nullptr;
    std::uint64_t row_bytes = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (world)
        worlds->get_world_info(world, &base, &row_bytes, &width, &height);
    // A world without pixels, or with rows too short for its width, has nothing to read.
    std::uint64_t const pixel_row_bytes =
        static_cast<std::uint64_t>(std::max(width, 0)) * 4 * format.bytes_per_channel;
    if (!base || width <= 0 || height <= 0 || row_bytes < pixel_row_bytes)
        return nullptr;

    auto frame = std::make_unique<lxsdk::ui::bitmap>();
    {
        lxsdk::utils::image_buffer const image(base, {width, height}, row_bytes,
                                               format.bytes_per_channel);
        std::uint64_t const bytes =
            static_cast<std::uint64_t>(width) * 4 * static_cast<std::uint64_t>(height);
        std::vector<std::uint8_t> argb(static_cast<std::size_t>(bytes), 0);
        auto& pool = lxsdk::utils::thread_pool::instance();
        pool.job = image.to_rgba8(argb.data());
        pool.count = static_cast<std::uint32_t>(height);
        pool.run();
        pool.job = nullptr;
        frame->create({width, height});
        copy_reversed(argb, *frame);
    }

    host::ratio aspect{1, 1};
    if (auto const* items = suites.get<host::item_suite_13>())
        items->get_pixel_aspect_ratio(what.item, &aspect);
    frame->resize({aspect_corrected_width(width, aspect), height});
    return frame;
}

bool is_usable_layer_type(std::int32_t type) {
    auto const& usable = host::usable_layer_object_types;
    return std::find(std::begin(usable), std::end(usable), type) != std::end(usable);
}

} // namespace

Quorvel::Quorvel(host::basic_suite const* basic, host::plugin_id id, int version_code,
                 host::idle_hook_fn idle_hook, host::death_hook_fn death_hook)
    : Quorvel(basic, id, version_code, idle_hook, death_hook, places{}) {}

Quorvel::Quorvel(host::basic_suite const* basic, host::plugin_id id, int version_code,
                 host::idle_hook_fn idle_hook, host::death_hook_fn death_hook, places where_in)
    : basic_suite(basic), plugin_id(id), host_version(version_code), where(std::move(where_in)) {
    HostSuites suites(basic_suite);
    if (auto const* hooks = suites.get<host::register_suite_6>()) {
        hooks->register_idle_hook(plugin_id, idle_hook, nullptr);
        hooks->register_death_hook(plugin_id, death_hook, nullptr);
    }
    // What fails inside a handler of the popup's windows (a key, a button, a dialog) gets
    // the error box of the host entry points, not only the error stream the host hides.
    lxsdk::ui::native_window::set_error_sink([this](std::exception_ptr error) {
        if (!error) {
            show_error(nullptr, basic_suite);
            return;
        }
        try {
            std::rethrow_exception(error);
        } catch (...) {
            report_failure();
        }
    });
}

Quorvel::~Quorvel() {
    // The popup points at the settings record and has the wrapper as its owner: it goes
    // before either.
    popup.reset();
    host_window.reset();
    lxsdk::ui::native_window::set_error_sink(nullptr);
}

void Quorvel::idle() noexcept {
    bool const starting = !first_step_done();
    if (starting && retry_wait > 0) {
        --retry_wait;
        return;
    }
    try {
        crash_dump_guard const guard;
        if (starting) {
            first_step();
            first_step_failures = 0;
        }
        poll_chord();
        apply_pending();
    } catch (...) {
        if (!starting) {
            report_failure();
            return;
        }
        // A failure that lasts is reported once, and tried again ever less often: a fault
        // writes a dump each time, which takes seconds. Recorded before the box shows, since
        // the host goes on calling idle under it.
        bool const first_failure = first_step_failures == 0;
        first_step_failures = std::min(first_step_failures + 1, max_retry_doublings);
        retry_wait = (1 << first_step_failures) - 1;
        if (first_failure)
            report_failure();
    }
}

void Quorvel::report_failure() noexcept {
    try {
        throw;
    } catch (std::exception const& error) {
        show_error(&error, basic_suite);
    } catch (...) {
        show_error(nullptr, basic_suite);
    }
}

bool Quorvel::first_step_done() const {
    return popup && effects_loaded && popup_connected;
}

void Quorvel::first_step() {
    if (!popup)
        create_popup();
    if (!effects_loaded) {
        popup->set_effects(load_effects());
        effects_loaded = true;
    }
    if (!popup_connected)
        connect_popup();
}

void Quorvel::create_popup() {
    void* main = nullptr;
    {
        HostSuites suites(basic_suite);
        main = main_window(suites);
    }
    host_window = std::make_unique<lxsdk::ui::window>();
    // Never created, so the wrapper has no back-pointer and never destroys the host's window.
    host_window->native_window->wrap(main);
    host_window->native_window->owner = nullptr;
    make_dir(where.data_folder);
    file_path const settings_file = where.data_folder.append("effects_settings");
    settings.load(settings_file);
    if (!settings.save_location.empty())
        make_dir(file_path(settings.save_location));
    QuorvelWindow::places popup_places;
    popup_places.data_folder = where.data_folder;
    if (!where.news_url.empty())
        popup_places.news_url = where.news_url;
    if (!where.products_url.empty())
        popup_places.products_url = where.products_url;
    popup = std::make_unique<QuorvelWindow>(host_window.get(), &settings, std::move(popup_places));
    effects_loaded = false;
    popup_connected = false;
}

void Quorvel::connect_popup() {
    auto& events = lxsdk::ui::event_manager::instance();
    std::uint32_t const action =
        events.add_event(popup.get(), this, event_type::action,
                         [this](event_info const& info) { on_apply_effect(info); });
    try {
        events.add_event(popup.get(), this, event_type::application,
                         [this](event_info const& info) { on_host_request(info); });
    } catch (...) {
        // Both or neither, so that a retry connects each handler once.
        events.remove_event(action);
        throw;
    }
    popup_connected = true;
}

void* Quorvel::main_window(HostSuites& suites) {
    void* window = nullptr;
    if (auto const* utility = suites.get<host::utility_suite_11>()) {
        if (utility->get_main_window(&window) != host::no_error)
            window = nullptr;
    }
    return window;
}

void Quorvel::poll_chord() {
    auto const chord = chord_for(settings.shortcut);
    if (!chord)
        return;
    bool const modifier = lxsdk::ui::keyboard::is_key_down(chord->modifier);
    // Sampled whatever the modifier does, so that the key's remembered state stays current.
    bool const pressed = lxsdk::ui::keyboard::is_key_pressed(chord->pressed);
    if (!modifier || !pressed)
        return;
    // A Preferences window or a menu of the popup runs its own loop; a popup shown or hidden
    // under it would be out of its reach.
    if (popup->modal_open())
        return;
    if (popup->native_window->is_shown()) {
        popup->show(false);
        return;
    }
    {
        HostSuites suites(basic_suite);
        if (!is_foreground_window(main_window(suites)))
            return;
    }
    int result = -1;
    show_popup(result, static_cast<int>(PopupRequest::show));
}

void Quorvel::show_popup(int& result, int request) {
    if (!popup) {
        result = -1;
        return;
    }
    HostSuites suites(basic_suite);
    host::layer_handle const layer = get_active_layer(suites);
    std::string const layer_name = get_layer_name(suites, layer);
    host::comp_handle const comp = get_target_comp(suites);
    std::string const comp_name = get_comp_name(suites, comp);
    host::project_handle const current = get_project(suites);
    std::string const project_name = get_project_name(suites, current);
    popup->handle_request(result, project_name.c_str(), comp_name, layer_name,
                          static_cast<PopupRequest>(request));
}

void Quorvel::on_apply_effect(event_info const& info) {
    auto const* chosen =
        reinterpret_cast<EffectInfo const*>(static_cast<std::uintptr_t>(info.value));
    if (chosen)
        pending_effect = *chosen;
}

void Quorvel::on_host_request(event_info const& info) {
    auto const request = static_cast<HostRequest>(static_cast<std::uint32_t>(info.value));
    HostSuites suites(basic_suite);
    host::project_handle current = nullptr;
    if (auto const* projects = suites.get<host::project_suite_8>()) {
        if (projects->get_project_by_index(0, &current) != host::no_error)
            current = nullptr;
    }
    if (!current)
        current = project;

    host::layer_handle const layer = get_active_layer(suites);
    // The layer's own composition when there is a layer, else the active one.
    host::comp_handle const comp = get_target_comp(suites);
    // Nothing to capture, and nothing whose effects could have changed.
    if (!comp)
        return;

    host::item_handle item = nullptr;
    if (auto const* comps = suites.get<host::comp_suite_15>())
        comps->get_item_from_comp(comp, &item);
    host::time_value time{0, 1};
    if (layer) {
        if (auto const* layers = suites.get<host::layer_suite_11>())
            layers->get_current_time(layer, host::layer_time_mode_layer, &time);
    } else if (auto const* items = suites.get<host::item_suite_10>()) {
        items->get_item_current_time(item, &time);
    }

    {
        // Declared before the bitmap, so that the frame is checked in after the delivery and
        // the bitmap goes first, as it would without a failure.
        render_options options{suites.get<host::render_options_suite_3>()};
        checked_out_frame receipt(suites.get<host::render_suite_3>());
        frame_request const what{plugin_id, item, time, get_bit_depth(), settings.full_resolution};
        std::unique_ptr<lxsdk::ui::bitmap> const frame =
            render_frame(suites, what, options, receipt);
        if (frame)
            deliver_frame(suites, request, *frame, comp, current);
    }
    if (request == HostRequest::rescan_effects && popup)
        popup->set_effects(load_effects());
}

void Quorvel::deliver_frame(HostSuites& suites, HostRequest request, lxsdk::ui::bitmap& frame,
                            host::comp_handle comp, host::project_handle project_handle) {
    bool delivered = false;
    switch (request) {
    case HostRequest::capture_frame:
        save_capture(frame, get_project_name(suites, project_handle), get_comp_name(suites, comp));
        delivered = true;
        break;
    case HostRequest::copy_frame:
        delivered = lxsdk::ui::clipboard::set_image(frame);
        break;
    case HostRequest::save_png: {
        auto const chosen = lxsdk::filesystem::file_browser::file_save_dialog(
            host_window.get(), save_dialog_title, {{png_filter_name, png_filter_pattern}}, 0, "");
        if (chosen.empty())
            break;
        if (!save_capture_png(frame, chosen.front()))
            throw_not_written(chosen.front());
        delivered = true;
        break;
    }
    default:
        break;
    }
    if (delivered && popup)
        popup->frame_delivered = true;
}

void Quorvel::save_capture(lxsdk::ui::bitmap& frame, std::string const& project_name,
                           std::string const& comp_name) {
    // An empty setting would make the path relative to whatever folder the host is in.
    if (settings.save_location.empty())
        throw std::runtime_error("The frame could not be saved: no capture folder is set.");
    file_path const folder(settings.save_location);
    std::vector<std::uint8_t> png = encode_capture_png(frame);
    if (png.empty())
        frame.save_png(png); // too large for the writer: the system's encoder
    if (png.empty())
        throw_not_written(folder);
    std::string const time_stamp = lxsdk::utils::get_time_string();
    // Created only where no file is, so that a capture never replaces an earlier one.
    for (int number = 1; number <= max_captures_per_second; ++number) {
        file_path const path =
            folder.append(capture_file_name(project_name, comp_name, time_stamp, number));
        switch (lxsdk::filesystem::create_file(path, png.data(), png.size())) {
        case lxsdk::filesystem::new_file::created:
            return;
        case lxsdk::filesystem::new_file::exists:
            continue;
        case lxsdk::filesystem::new_file::failed:
            throw_not_written(path);
        }
    }
    throw_not_written(folder);
}

host::layer_handle Quorvel::get_active_layer(HostSuites& suites) {
    auto const* layers = suites.get<host::layer_suite_14>();
    if (!layers)
        return nullptr;
    host::layer_handle layer = nullptr;
    if (layers->get_active_layer(&layer) != host::no_error || !layer)
        return nullptr;
    std::int32_t type = -1;
    if (layers->get_object_type(layer, &type) != host::no_error || !is_usable_layer_type(type))
        return nullptr;
    return layer;
}

std::string Quorvel::get_layer_name(HostSuites& suites, host::layer_handle layer) {
    if (!layer)
        return {};
    char name[host::layer_name_size] = {};
    if (auto const* layers = suites.get<host::layer_suite_5>())
        layers->get_layer_name(plugin_id, layer, name, nullptr);
    std::string text = name_in(name);
    if (text.empty()) {
        host::item_handle source = nullptr;
        if (auto const* layers = suites.get<host::layer_suite_11>())
            layers->get_source_item(layer, &source);
        auto const* items = suites.get<host::item_suite_10>();
        if (source && items) {
            char item_name[host::item_name_size] = {};
            items->get_item_name(plugin_id, source, item_name);
            text = name_in(item_name);
        }
    }
    return text.empty() ? unknown_name : text;
}

host::comp_handle Quorvel::get_target_comp(HostSuites& suites) {
    host::comp_handle comp = nullptr;
    if (host::layer_handle const layer = get_active_layer(suites)) {
        if (auto const* layers = suites.get<host::layer_suite_11>()) {
            if (layers->get_parent_comp(layer, &comp) != host::no_error)
                comp = nullptr;
        }
        return comp;
    }
    auto const* items = suites.get<host::item_suite_10>();
    if (!items)
        return nullptr;
    host::item_handle item = nullptr;
    if (items->get_active_item(&item) != host::no_error || !item)
        return nullptr;
    std::int32_t type = -1;
    if (items->get_item_type(item, &type) != host::no_error || type != host::item_type_comp)
        return nullptr;
    if (auto const* comps = suites.get<host::comp_suite_9>()) {
        if (comps->get_comp_from_item(item, &comp) != host::no_error)
            comp = nullptr;
    }
    return comp;
}

std::string Quorvel::get_comp_name(HostSuites& suites, host::comp_handle comp) {
    if (!comp)
        return {};
    host::item_handle item = nullptr;
    if (auto const* comps = suites.get<host::comp_suite_15>())
        comps->get_item_from_comp(comp, &item);
    std::string text;
    auto const* items = suites.get<host::item_suite_10>();
    if (item && items) {
        char name[host::item_name_size] = {};
        items->get_item_name(plugin_id, item, name);
        text = name_in(name);
    }
    return text.empty() ? unknown_name : text;
}

host::project_handle Quorvel::get_project(HostSuites& suites) {
    host::project_handle found = nullptr;
    if (auto const* projects = suites.get<host::project_suite_8>()) {
        if (projects->get_project_by_index(0, &found) != host::no_error)
            found = nullptr;
    }
    project = found;
    return found;
}

std::string Quorvel::get_project_name(HostSuites& suites, host::project_handle project_handle) {
    if (!project_handle)
        return {};
    char name[host::project_name_size] = {};
    if (auto const* projects = suites.get<host::project_suite_8>())
        projects->get_project_name(project_handle, name);
    return project_display_name(name_in(name));
}

std::int32_t Quorvel::get_bit_depth() {
    HostSuites suites(basic_suite);
    std::int32_t depth = host::bit_depth_32;
    auto const* projects = suites.get<host::project_suite_8>();
    host::project_handle found = nullptr;
    if (projects && projects->get_project_by_index(0, &found) != host::no_error)
        found = nullptr;
    if (found) {
        if (projects->get_project_bit_depth(found, &depth) != host::no_error)
            depth = host::bit_depth_32;
        return depth;
    }
    auto const* utility = suites.get<host::utility_suite_10>();
    auto const* memory = suites.get<host::memory_suite_1>();
    if (!utility || !memory)
        return depth;
    host::memory_handle made = nullptr;
    if (memory->new_mem_handle(plugin_id, bit_depth_handle_name, bit_depth_handle_size,
                               host::memory_flag_clear, &made) != host::no_error)
        made = nullptr;
    if (!made)
        return depth;
    host::memory_handle reply = made;
    if (utility->execute_script(plugin_id, bit_depth_script, host::script_encoding_utf8, &reply,
                                nullptr) != host::no_error)
        reply = made;
    void* bytes = nullptr;
    if (reply && memory->lock_mem_handle(reply, &bytes) == host::no_error && bytes) {
        auto const* text = static_cast<char const*>(bytes);
        std::string const answer(text, strnlen(text, bit_depth_handle_size));
        if (answer == "32")
            depth = host::bit_depth_32;
        else if (answer == "16")
            depth = host::bit_depth_16;
        else if (answer == "8")
            depth = host::bit_depth_8;
    }
    // A host may answer with a handle of its own in place of the one made here; both are
    // the plug-in's to free.
    if (reply && reply != made)
        memory->free_mem_handle(reply);
    memory->free_mem_handle(made);
    return depth;
}

std::vector<EffectInfo> Quorvel::load_effects() {
    std::vector<EffectInfo> list;
    {
        HostSuites suites(basic_suite);
        if (auto const* effects = suites.get<host::effect_suite_3>()) {
            std::int32_t count = 0;
            if (effects->get_num_installed_effects(&count) != host::no_error)
                count = 0;
            list.reserve(static_cast<std::size_t>(std::max(count, 0)));
            host::installed_effect_key key = host::no_effect_key;
            for (std::int32_t i = 0; i < count; ++i) {
                host::installed_effect_key next = host::no_effect_key;
                if (effects->get_next_installed_effect(key, &next) != host::no_error)
                    break;
                key = next;
                char name[host::effect_name_size] = {};
                char category[host::effect_category_size] = {};
                effects->get_effect_name(key, name);
                effects->get_effect_category(key, category);
                std::string category_text = name_in(category);
                if (category_text == obsolete_category)
                    continue;
                EffectInfo effect;
                effect.key = key;
                effect.name = name_in(name);
                effect.lower_name = lower_case_ascii(effect.name);
                effect.is_preset = category_text.empty();
                effect.category = effect.is_preset ? preset_category : std::move(category_text);
                list.push_back(std::move(effect));
            }
        }
    }
    if (!where.host_presets_folder.empty())
        scan_presets(where.host_presets_folder, list);
    if (!where.documents_folder.empty())
        scan_presets(where.documents_folder.append("Adobe")
                         .append(user_preset_folder_name(host_version))
                         .append("User Presets"),
                     list);
    return list;
}

void Quorvel::scan_presets(file_path const& folder, std::vector<EffectInfo>& list) {
    for (auto const& entry : lxsdk::filesystem::directory(folder, true)) {
        if (entry.is_directory)
            continue;
        try {
            entry.path.to_string();
        } catch (std::range_error const&) {
            // A name with an unpaired surrogate, which NTFS allows, has no UTF-8 form that a
            // preset script could name it by.
            continue;
        }
        if (entry.path.extension() != "ffx")
            continue;
        EffectInfo preset;
        preset.name = entry.path.file_name(false).to_string();
        preset.lower_name = lower_case_ascii(preset.name);
        preset.category = preset_category;
        preset.is_preset = true;
        preset_paths.push_back(folder.append(entry.path).to_string());
        preset.key = -static_cast<std::int32_t>(preset_paths.size());
        list.push_back(std::move(preset));
    }
}

file_path Quorvel::get_host_presets_folder() {
    file_path const program = lxsdk::filesystem::get_program_path();
    if (program.empty())
        return {};
    return program.stem().append("Presets");
}

void Quorvel::apply_pending() {
    if (!pending_effect)
        return;
    // Cleared before the attempt: a request that fails is dropped, not tried again on every
    // idle call.
    EffectInfo const effect = std::move(*pending_effect);
    pending_effect.reset();

    HostSuites suites(basic_suite);
    host::layer_handle const layer = get_active_layer(suites);
    if (!layer)
        return;
    if (effect.key < 0 && effect.is_preset) {
        auto const index = static_cast<std::size_t>(~effect.key);
        if (index >= preset_paths.size())
            return;
        std::string path = preset_paths[index];
        std::replace(path.begin(), path.end(), '\\', '/');
        if (auto const* utility = suites.get<host::utility_suite_10>())
            utility->execute_script(plugin_id, make_preset_script(path).c_str(),
                                    host::script_encoding_utf8, nullptr, nullptr);
        return;
    }
    // As the user would: through the host's Effect menu, when the item is there.
    if (void* const main = main_window(suites)) {
        auto const command =
            find_effect_command(main, lxsdk::utils::to_wstring_lenient(effect.category),
                                lxsdk::utils::to_wstring_lenient(effect.name));
        if (command && post_menu_command(main, *command))
            return;
    }
    if (auto const* effects = suites.get<host::effect_suite_3>()) {
        host::effect_ref_handle applied = nullptr;
        effects->apply_effect(plugin_id, layer, effect.key, &applied);
        if (applied)
            effects->dispose_effect(applied);
    }
}

void Quorvel::death() noexcept {
    pending_effect.reset();
    try {
        crash_dump_guard const guard;
        // The lists were read only if the effect list reached the popup; the popup writes a
        // file only when it read it in this run.
        if (popup)
            popup->lists.save_lists();
    } catch (...) {
        report_failure();
    }
    try {
        crash_dump_guard const guard;
        popup.reset();
        host_window.reset();
        effects_loaded = false;
        popup_connected = false;
        // Here, outside the loader lock of the unload, joining the workers is allowed.
        lxsdk::utils::thread_pool::instance().stop();
    } catch (...) {
        report_failure();
    }
}
