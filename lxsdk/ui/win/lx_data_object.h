#pragma once

#include <windows.h>

#include <ole2.h>

#include <vector>

#include "lxsdk/ui/win/com_object.h"

namespace lxsdk::ui {

// The smallest data object a drag out needs: fixed pairs of format and medium, handed out as
// copies. The creator keeps the media and releases them after the drag; this object frees
// only its own arrays.
class LXDataObject final : public com_object<IDataObject> {
public:
    // One reference, the creator's.
    LXDataObject(FORMATETC const* formats, STGMEDIUM const* media, int count);

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* request, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* request, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* request) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* request,
                                                    FORMATETC* canonical) override;
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override;
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink,
                                      DWORD* connection) override;
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) override;
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** out) override;

private:
    ~LXDataObject() override = default;

    // The first pair that serves the request (same format and aspect, a common medium
    // type); -1 when none does.
    int find(FORMATETC const& request) const;

    std::vector<FORMATETC> formats;
    std::vector<STGMEDIUM> media;
    int count = 0;
};

} // namespace lxsdk::ui
