#include "lxsdk/ui/win/native_ime.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/win/window_procedure.h"
#include "lxsdk/ui/window.h"
#include "lxsdk/ui/window_geometry.h"

namespace lxsdk::ui {

namespace {

constexpr std::uint16_t primary_language_mask = 0x3FF;
constexpr std::uint16_t korean = 0x12;

imm_functions const system_table{
    ImmGetContext,     ImmReleaseContext,     ImmGetCompositionStringW,
    ImmNotifyIME,      ImmAssociateContext,   ImmAssociateContextEx,
    ImmIsIME,          ImmSetCandidateWindow, ImmGetVirtualKey,
    GetKeyboardLayout,
};

imm_functions current_table = system_table;

imm_functions const& imm() {
    return current_table;
}

// The input context of the window, released however the caller leaves.
class context_lock {
public:
    explicit context_lock(HWND window) : hwnd(window), context(imm().get_context(window)) {}
    context_lock(context_lock const&) = delete;
    context_lock& operator=(context_lock const&) = delete;
    ~context_lock() {
        if (context)
            imm().release_context(hwnd, context);
    }

    HIMC get() const { return context; }

private:
    HWND hwnd;
    HIMC context;
};

// One part of the composition (a GCS_ value) as bytes; empty when the input method has none
// or reports an error.
std::vector<std::uint8_t> read_part(HIMC context, DWORD which) {
    LONG const bytes = imm().get_composition_string(context, which, nullptr, 0);
    if (bytes <= 0)
        return {};
    std::vector<std::uint8_t> data(static_cast<std::size_t>(bytes));
    LONG const read =
        imm().get_composition_string(context, which, data.data(), static_cast<DWORD>(data.size()));
    data.resize(read <= 0 ? 0 : std::min(data.size(), static_cast<std::size_t>(read)));
    return data;
}

utils::wide_string read_text(HIMC context, DWORD which) {
    std::vector<std::uint8_t> const data = read_part(context, which);
    utils::wide_string text(data.size() / sizeof(wchar_t), L'\0');
    std::copy_n(data.begin(), text.size() * sizeof(wchar_t),
                reinterpret_cast<std::uint8_t*>(text.data()));
    if (std::size_t const end = text.find(L'\0'); end != utils::wide_string::npos)
        text.resize(end);
    return text;
}

} // namespace

imm_functions const& system_imm_functions() {
    return system_table;
}

imm_functions set_imm_functions(imm_functions const& functions) {
    imm_functions const previous = current_table;
    current_table = functions;
    return previous;
}

native_ime::native_ime(native_window& window) : hwnd(window_handle(window)), platform(&window) {
    imm().associate_context(hwnd, nullptr);
}

native_ime::~native_ime() {
    *alive = false;
}

void native_ime::attach(math::ivec4 const& caret) {
    caret_rect = caret;
    if (composing)
        complete_composition();
    else
        imm().associate_context_ex(hwnd, nullptr, IACE_DEFAULT);
    input_language_changed();
    set_candidate_window();
}

void native_ime::detach() {
    if (composing)
        complete_composition();
    imm().associate_context_ex(hwnd, nullptr, 0);
}

void native_ime::complete() {
    if (composing)
        complete_composition();
}

void native_ime::complete_composition() {
    context_lock const context(hwnd);
    if (context.get())
        imm().notify(context.get(), NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
}

void native_ime::input_language_changed() {
    HKL const layout = imm().get_keyboard_layout(0);
    language = LOWORD(reinterpret_cast<std::uintptr_t>(layout));
    is_ime = imm().is_ime(layout) == TRUE;
    if (composing)
        complete_composition();
}

void native_ime::set_candidate_window() {
    context_lock const context(hwnd);
    if (!context.get())
        return;
    // The caret is in 96-dpi units; the input method places its list in device pixels.
    math::_vec2<int> const dpi = platform->dpi.x > 0 ? platform->dpi : math::_vec2<int>{96, 96};
    int const x = mul_div(caret_rect.x, dpi.x, 96);
    int const y = mul_div(caret_rect.y, dpi.y, 96);
    CANDIDATEFORM form{};
    form.dwIndex = 0;
    form.dwStyle = CFS_EXCLUDE;
    form.ptCurrentPos = {x, y};
    form.rcArea = {x, y, x + mul_div(caret_rect.w, dpi.x, 96),
                   y + mul_div(caret_rect.h, dpi.y, 96)};
    imm().set_candidate_window(context.get(), &form);
}

bool native_ime::fire(window& target, std::uint64_t value) {
    auto const token = alive;
    target.process_event(event_type::ime_composition, value);
    return *token;
}

void native_ime::start_composition(window& target) {
    if (composing)
        return;
    CreateCaret(hwnd, nullptr, 1, 1);
    set_candidate_window();
    composing = true;
    result_committed = false;
    fire(target, 0);
}

void native_ime::end_composition(window& target) {
    if (!composing)
        return;
    // A result already committed while composing must not be inserted a second time.
    bool const read = !result_committed && read_composition(0, GCS_RESULTSTR);
    DestroyCaret();
    composing = false;
    result_committed = false;
    if (read)
        fire(target, 2);
}

void native_ime::key_down(WPARAM key, LPARAM flags, bool before_translation) {
    if (!before_translation && std::exchange(key_read, false))
        return;
    if (!composing)
        return;
    key_read = before_translation;
    UINT original = static_cast<UINT>(key);
    if (original == VK_PROCESSKEY) {
        original = imm().get_virtual_key(hwnd);
        // Once the message has been translated (the host's own loop translates before it
        // dispatches) the input method only answers VK_PROCESSKEY; the scan code still
        // names the key.
        if (original == VK_PROCESSKEY) {
            UINT const scan = static_cast<UINT>((static_cast<std::uint64_t>(flags) >> 16) & 0xFF);
            if (UINT const mapped = MapVirtualKeyW(scan, MAPVK_VSC_TO_VK); mapped != 0)
                original = mapped;
        }
    }
    virtual_key = original;
    key_char = static_cast<std::uint8_t>(MapVirtualKeyW(original, MAPVK_VK_TO_CHAR));
}

void native_ime::process_composition(window& target, LPARAM flags) {
    // A character typed after a fully converted clause commits the clause and starts a new
    // composition.
    if (target_converted && cursor == static_cast<std::int32_t>(composition.size()) &&
        key_char != 0 && virtual_key != VK_BACK && virtual_key != VK_RETURN &&
        virtual_key != VK_SPACE) {
        if (!fire(target, 2) || !fire(target, 0))
            return;
    }
    target_converted = false;
    // A result string is committed whenever it comes: input methods that commit part of
    // the text (a Korean syllable, a clause) while the composition goes on send it here
    // and never at the end. A result outside a composition first opens one at the caret.
    if ((flags & GCS_RESULTSTR) && read_composition(flags, GCS_RESULTSTR)) {
        bool const running = composing;
        if (!running && !fire(target, 0))
            return;
        if (!fire(target, 2))
            return;
        if (running) {
            result_committed = true;
            if (!fire(target, 0))
                return;
        }
    }
    if (read_composition(flags, GCS_COMPSTR)) {
        result_committed = false;
        fire(target, 1);
    }
}

bool native_ime::read_composition(LPARAM flags, DWORD which) {
    context_lock const context(hwnd);
    if (!context.get())
        return false;
    if (which != GCS_RESULTSTR && !(static_cast<DWORD>(flags) & which))
        return false;
    composition = read_text(context.get(), which);
    auto const length = static_cast<std::int32_t>(composition.size());

    if (!(static_cast<DWORD>(flags) & GCS_COMPATTR) || which == GCS_RESULTSTR) {
        target_converted = false;
    } else {
        std::vector<std::uint8_t> const attributes = read_part(context.get(), GCS_COMPATTR);
        if (std::find(attributes.begin(), attributes.end(), ATTR_TARGET_CONVERTED) !=
            attributes.end())
            target_converted = true;
    }

    if (which == GCS_RESULTSTR || (language & primary_language_mask) == korean) {
        cursor = length;
    } else if (!target_converted) {
        LONG const position =
            imm().get_composition_string(context.get(), GCS_CURSORPOS, nullptr, 0);
        cursor = std::clamp(static_cast<std::int32_t>(position), 0, length);
    } else {
        switch (virtual_key) {
        case VK_END:
            cursor = length;
            break;
        case VK_HOME:
            cursor = 0;
            break;
        case VK_LEFT:
            if (cursor > 0)
                --cursor;
            break;
        case VK_RIGHT:
            if (cursor < length)
                ++cursor;
            break;
        default:
            break;
        }
        cursor = std::clamp(cursor, 0, length);
    }
    return true;
}

} // namespace lxsdk::ui
