#include "lxsdk/ui/win/native_drop_target.h"

#include <shellapi.h>

#include <vector>

#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/widget.h"
#include "lxsdk/ui/window.h"

namespace lxsdk::ui {

namespace {

// Closes the medium OLE gave us, whatever happens while its data is read.
class medium_owner {
public:
    explicit medium_owner(STGMEDIUM& medium) : owned(medium) {}
    ~medium_owner() { ReleaseStgMedium(&owned); }
    medium_owner(medium_owner const&) = delete;
    medium_owner& operator=(medium_owner const&) = delete;

private:
    STGMEDIUM& owned;
};

// The files of a CF_HDROP list in drop order, without folders and names whose attributes
// cannot be read.
std::vector<filesystem::file_path> read_file_list(HDROP list) {
    std::vector<filesystem::file_path> files;
    UINT const count = DragQueryFileW(list, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        UINT const length = DragQueryFileW(list, i, nullptr, 0);
        std::wstring name(length + 1, L'\0');
        if (DragQueryFileW(list, i, name.data(), length + 1) != length)
            continue;
        name.resize(length);
        DWORD const attributes = GetFileAttributesW(name.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        files.emplace_back(std::move(name));
    }
    return files;
}

} // namespace

drop_target_reference::drop_target_reference(native_window& served) {
    target.Attach(new native_drop_target(served));
    CoLockObjectExternal(target.Get(), TRUE, FALSE);
}

drop_target_reference::~drop_target_reference() {
    CoLockObjectExternal(target.Get(), FALSE, TRUE);
}

native_drop_target::native_drop_target(native_window& served) : window(&served) {}

bool native_drop_target::register_window(HWND hwnd) {
    if (registered || FAILED(RegisterDragDrop(hwnd, this)))
        return false;
    registered = hwnd;
    return true;
}

void native_drop_target::detach() {
    if (registered)
        RevokeDragDrop(registered);
    registered = nullptr;
    window = nullptr;
}

DWORD native_drop_target::accepted_effect(DWORD offered) const {
    ui::window* const owner = window ? window->owner : nullptr;
    if (!owner)
        return DROPEFFECT_NONE;
    // OLE's point is in device pixels of the screen; the toolkit finds widgets by the cursor
    // in units, as for every other mouse input.
    widget* const target = owner->get_widget_at_pos(mouse::get_position(&owner->get_root_widget()));
    if (!target || !target->is_usable() ||
        !event_manager::instance().has_event(target, event_type::files_dropped))
        return DROPEFFECT_NONE;
    return offered & DROPEFFECT_COPY;
}

HRESULT native_drop_target::DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) {
    if (!effect)
        return E_INVALIDARG;
    try {
        *effect = accepted_effect(*effect);
        return S_OK;
    } catch (...) {
        *effect = DROPEFFECT_NONE;
        native_window::report_current_exception();
        return E_UNEXPECTED;
    }
}

HRESULT native_drop_target::DragOver(DWORD key_state, POINTL point, DWORD* effect) {
    return DragEnter(nullptr, key_state, point, effect);
}

HRESULT native_drop_target::DragLeave() {
    return S_OK;
}

HRESULT native_drop_target::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
    if (!effect)
        return E_INVALIDARG;
    DWORD const offered = *effect;
    *effect = DROPEFFECT_NONE;
    if (!data)
        return E_INVALIDARG;
    try {
        FORMATETC request{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        if (FAILED(data->GetData(&request, &medium)))
            return E_FAIL;
        std::vector<filesystem::file_path> files;
        {
            medium_owner const owned(medium);
            if (medium.tymed != TYMED_HGLOBAL || !medium.hGlobal)
                return E_FAIL;
            files = read_file_list(static_cast<HDROP>(medium.hGlobal));
        }
        *effect = accepted_effect(offered);
        if (*effect == DROPEFFECT_NONE)
            return S_OK;
        // Last, on a reference of our own: a handler may destroy the window.
        Microsoft::WRL::ComPtr<IDropTarget> const keep_alive(this);
        window->owner->process_event(event_type::files_dropped,
                                     reinterpret_cast<std::uint64_t>(&files));
        return S_OK;
    } catch (...) {
        *effect = DROPEFFECT_NONE;
        native_window::report_current_exception();
        return E_UNEXPECTED;
    }
}

} // namespace lxsdk::ui
