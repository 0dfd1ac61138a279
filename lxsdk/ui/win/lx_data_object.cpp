#include "lxsdk/ui/win/lx_data_object.h"

#include <shlobj.h>

#include <cstring>

#include "lxsdk/ui/win/global_block.h"

namespace lxsdk::ui {

LXDataObject::LXDataObject(FORMATETC const* formats_in, STGMEDIUM const* media_in, int count_in)
    : formats(formats_in, formats_in + (count_in > 0 ? count_in : 0)),
      media(media_in, media_in + (count_in > 0 ? count_in : 0)),
      count(count_in > 0 ? count_in : 0) {}

int LXDataObject::find(FORMATETC const& request) const {
    for (int i = 0; i < count; ++i) {
        FORMATETC const& held = formats[static_cast<std::size_t>(i)];
        if ((held.tymed & request.tymed) != 0 && held.cfFormat == request.cfFormat &&
            held.dwAspect == request.dwAspect)
            return i;
    }
    return -1;
}

HRESULT LXDataObject::GetData(FORMATETC* request, STGMEDIUM* medium) {
    if (!request || !medium)
        return E_INVALIDARG;
    int const index = find(*request);
    if (index < 0)
        return DV_E_FORMATETC;
    auto const at = static_cast<std::size_t>(index);
    medium->tymed = formats[at].tymed;
    medium->pUnkForRelease = nullptr;
    if (formats[at].tymed != TYMED_HGLOBAL)
        return DV_E_FORMATETC;

    HGLOBAL const source = media[at].hGlobal;
    SIZE_T const size = GlobalSize(source);
    global_lock const from(source);
    if (!from.get())
        return E_UNEXPECTED;
    // The receiver owns the copy; without one there is nothing to hand out.
    global_block copy(GMEM_FIXED, size);
    if (!copy)
        return E_OUTOFMEMORY;
    std::memcpy(copy.get(), from.get(), size); // a fixed block's handle is its address
    medium->hGlobal = copy.release();
    return S_OK;
}

HRESULT LXDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) {
    return DV_E_FORMATETC;
}

HRESULT LXDataObject::QueryGetData(FORMATETC* request) {
    if (!request)
        return E_INVALIDARG;
    return find(*request) >= 0 ? S_OK : DV_E_FORMATETC;
}

HRESULT LXDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* canonical) {
    if (canonical)
        canonical->ptd = nullptr;
    return E_NOTIMPL;
}

HRESULT LXDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL) {
    return E_NOTIMPL;
}

HRESULT LXDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) {
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (direction != DATADIR_GET)
        return E_NOTIMPL;
    return SHCreateStdEnumFmtEtc(static_cast<UINT>(count), formats.data(), out);
}

HRESULT LXDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) {
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT LXDataObject::DUnadvise(DWORD) {
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT LXDataObject::EnumDAdvise(IEnumSTATDATA**) {
    return OLE_E_ADVISENOTSUPPORTED;
}

} // namespace lxsdk::ui
