#include "lxsdk/ui/file_browser.h"

#include <windows.h>

#include <objbase.h>
#include <shobjidl.h>
#include <wrl/client.h>

#include <memory>
#include <stdexcept>
#include <utility>

#include "lxsdk/base/com_apartment_win.h"
#include "lxsdk/base/text.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/win/file_dialog_factory.h"
#include "lxsdk/ui/win/window_procedure.h"
#include "lxsdk/ui/window.h"

using Microsoft::WRL::ComPtr;

namespace lxsdk::filesystem {

namespace {

HRESULT create_in_process(CLSID const& clsid, IID const& iid, void** out) {
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, out);
}

file_dialog_factory current_factory = create_in_process;

// The shell's dialogs work only in a single-threaded apartment with OLE: each dialog gives a
// thread without an apartment one for its time, while a thread in the multithreaded apartment
// cannot change (RPC_E_CHANGED_MODE) and gets no dialog.
template <class Dialog>
ComPtr<Dialog> create_dialog(CLSID const& clsid, char const* failure) {
    ComPtr<Dialog> dialog;
    if (FAILED(current_factory(clsid, __uuidof(Dialog),
                               reinterpret_cast<void**>(dialog.GetAddressOf()))) ||
        !dialog)
        throw std::runtime_error(failure);
    return dialog;
}

HWND owner_handle(ui::window const* owner) {
    return owner && owner->native_window ? ui::window_handle(*owner->native_window) : nullptr;
}

bool is_cancel(HRESULT result) {
    return result == HRESULT_FROM_WIN32(ERROR_CANCELLED);
}

struct co_task_free {
    void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};

// The file-system path of the dialog's result item.
file_path result_path(IFileDialog& dialog, char const* no_selection, char const* no_path) {
    ComPtr<IShellItem> item;
    if (FAILED(dialog.GetResult(item.GetAddressOf())) || !item)
        throw std::runtime_error(no_selection);
    wchar_t* raw = nullptr;
    HRESULT const result = item->GetDisplayName(SIGDN_FILESYSPATH, &raw);
    std::unique_ptr<wchar_t, co_task_free> const text(raw);
    if (FAILED(result) || !text)
        throw std::runtime_error(no_path);
    return file_path(std::wstring(text.get()));
}

} // namespace

file_dialog_factory set_file_dialog_factory(file_dialog_factory factory) {
    return std::exchange(current_factory, factory ? factory : create_in_process);
}

file_path file_browser::folder_select_dialog(ui::window const* owner, utils::string_view title,
                                             file_path const& initial_folder) {
    char const* const create_failure = "unable to create the folder \"select\" dialog box";
    std::wstring const caption = utils::to_wstring(title);
    utils::com_apartment const apartment(utils::com_apartment::model::ole);
    if (!apartment.initialised())
        throw std::runtime_error(create_failure);
    auto const dialog = create_dialog<IFileOpenDialog>(CLSID_FileOpenDialog, create_failure);

    FILEOPENDIALOGOPTIONS options = 0;
    if (FAILED(dialog->GetOptions(&options)) ||
        FAILED(dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM)) ||
        FAILED(dialog->SetTitle(caption.c_str())))
        throw std::runtime_error("unable to setup the folder \"select\" dialog box");

    // A folder the shell cannot make an item of leaves the choice of the start to the shell.
    if (!initial_folder.empty()) {
        ComPtr<IShellItem> folder;
        if (SUCCEEDED(SHCreateItemFromParsingName(initial_folder.native().c_str(), nullptr,
                                                  IID_PPV_ARGS(folder.GetAddressOf()))))
            dialog->SetFolder(folder.Get());
    }

    HRESULT const shown = dialog->Show(owner_handle(owner));
    if (is_cancel(shown))
        return {};
    if (FAILED(shown))
        throw std::runtime_error("unable to display the folder \"select\" dialog box");
    return result_path(*dialog.Get(),
                       "unable to retrieve the selection from the folder \"select\" dialog box",
                       "unable to retrieve a result from the folder \"select\" dialog box");
}

std::vector<file_path> file_browser::file_save_dialog(ui::window const* owner,
                                                      utils::string_view title,
                                                      std::vector<file_filter> const& filters,
                                                      int default_filter,
                                                      utils::string_view default_name) {
    char const* const create_failure = "unable to create the file \"save\" dialog box";
    std::wstring const caption = utils::to_wstring(title);
    std::wstring const name = utils::to_wstring(default_name);
    std::vector<std::wstring> texts;
    for (auto const& filter : filters) {
        texts.push_back(utils::to_wstring(filter.name));
        texts.push_back(utils::to_wstring(filter.pattern));
    }
    utils::com_apartment const apartment(utils::com_apartment::model::ole);
    if (!apartment.initialised())
        throw std::runtime_error(create_failure);
    auto const dialog = create_dialog<IFileSaveDialog>(CLSID_FileSaveDialog, create_failure);

    FILEOPENDIALOGOPTIONS options = 0;
    bool failed = FAILED(dialog->SetTitle(caption.c_str()));
    failed = FAILED(dialog->GetOptions(&options)) || failed;
    failed = FAILED(dialog->SetOptions(options | FOS_FORCEFILESYSTEM)) || failed;

    if (!filters.empty() && !failed) {
        std::vector<COMDLG_FILTERSPEC> specs;
        for (std::size_t i = 0; i < texts.size(); i += 2)
            specs.push_back({texts[i].c_str(), texts[i + 1].c_str()});
        failed = FAILED(dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data()));
        std::string const extension = default_extension(filters.front().pattern);
        if (!extension.empty())
            dialog->SetDefaultExtension(utils::to_wstring(extension).c_str());
    }
    if (!name.empty())
        dialog->SetFileName(name.c_str());
    if (FAILED(dialog->SetFileTypeIndex(static_cast<UINT>(default_filter) + 1u)) || failed)
        throw std::runtime_error("unable to setup the file dialog box");

    HRESULT const shown = dialog->Show(owner_handle(owner));
    if (is_cancel(shown))
        return {};
    if (FAILED(shown))
        throw std::runtime_error("unable to display the file dialog box");
    return {result_path(*dialog.Get(), "unable to retrieve the selection from the file dialog box",
                        "unable to retrieve a result from the file dialog box")};
}

} // namespace lxsdk::filesystem
