#include "lxsdk/ui/file_drag.h"

#include <windows.h>

#include <ole2.h>
#include <wrl/client.h>

#include "lxsdk/base/com_apartment_win.h"
#include "lxsdk/ui/win/drop_files.h"
#include "lxsdk/ui/win/global_block.h"
#include "lxsdk/ui/win/lx_data_object.h"
#include "lxsdk/ui/win/lx_drop_source.h"

namespace lxsdk::ui {

bool file_drag::drag_out(std::vector<filesystem::file_path> const& files) {
    if (files.empty())
        return false;
    // The block stays ours: the data object hands out copies, so it is freed here after the
    // loop whatever the receiver did.
    global_block const list = make_drop_files(files);
    if (!list)
        return false;
    utils::com_apartment const apartment(utils::com_apartment::model::ole);
    if (!apartment.initialised())
        return false;

    FORMATETC const format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = list.get();
    Microsoft::WRL::ComPtr<IDataObject> data;
    data.Attach(new LXDataObject(&format, &medium, 1));
    Microsoft::WRL::ComPtr<IDropSource> source;
    source.Attach(new LXDropSource());

    DWORD effect = DROPEFFECT_NONE;
    HRESULT const ended = DoDragDrop(data.Get(), source.Get(), DROPEFFECT_COPY, &effect);
    return ended == DRAGDROP_S_DROP && (effect & DROPEFFECT_COPY) != 0;
}

} // namespace lxsdk::ui
