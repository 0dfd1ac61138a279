/*
 * Takes a plug-in file through its life in the host: reading its resources, loading it, and
 * unloading it with a check of what it left behind. The constructor opens the file as data and
 * parses the property list, so a bad list is refused before any of the plug-in's code runs. load
 * then maps it for execution and finds the entry point the list names; exports reads the mapped
 * image; unload reports leftovers as text.
 */
#include "tools/standin_host/plugin_module.h"

#include <windows.h>

#include <stdexcept>

#include "lxsdk/base/text.h"

namespace standin {

namespace {

// The constructor accepts the property list only under this id and language.
constexpr WORD pipl_id = 16000;
constexpr WORD pipl_language = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// A resource file opened as data: its code neither runs nor is made executable.
lxsdk::utils::module_handle open_as_data(std::wstring const& path) {
    lxsdk::utils::module_handle file(
        LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!file)
        throw std::runtime_error("the plug-in file cannot be opened (error " +
                                 std::to_string(GetLastError()) + ")");
    return file;
}

// Windows passes a resource's type or name either as a string or as a small integer in the pointer
// itself. Reading such an integer as text would follow a bad address.
nlohmann::json resource_name(LPCWSTR name) {
    if (IS_INTRESOURCE(name))
        return static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
    return lxsdk::utils::to_utf8_lenient(name);
}

// Walks types, then names, then languages, and adds one entry per language, so one resource in two
// languages gives two entries.
nlohmann::json list_resources(HMODULE module) {
    nlohmann::json out = nlohmann::json::array();
    // Windows callbacks are plain functions and can capture nothing, so each level passes a
    // pointer to its context. The contexts may live on the stack because each enumeration ends
    // before its call returns.
    EnumResourceTypesW(
        module,
        [](HMODULE m, LPWSTR type, LONG_PTR list) -> BOOL {
            struct context {
                nlohmann::json* list;
                LPWSTR type;
            } names_context{reinterpret_cast<nlohmann::json*>(list), type};
            EnumResourceNamesW(
                m, type,
                [](HMODULE m2, LPCWSTR type2, LPWSTR name, LONG_PTR data) -> BOOL {
                    struct language_context {
                        nlohmann::json* list;
                        LPCWSTR type;
                        LPCWSTR name;
                    } languages{reinterpret_cast<context*>(data)->list, type2, name};
                    EnumResourceLanguagesW(
                        m2, type2, name,
                        [](HMODULE, LPCWSTR t, LPCWSTR n, WORD language, LONG_PTR d) -> BOOL {
                            reinterpret_cast<language_context*>(d)->list->push_back(
                                {{"type", resource_name(t)},
                                 {"name", resource_name(n)},
                                 {"language", language}});
                            // Returning TRUE keeps an enumeration going; FALSE would end it after
                            // the first entry.
                            return TRUE;
                        },
                        reinterpret_cast<LONG_PTR>(&languages));
                    return TRUE;
                },
                reinterpret_cast<LONG_PTR>(&names_context));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&out));
    return out;
}

} // namespace

plugin_module::plugin_module(std::wstring path_in) : path(std::move(path_in)) {
    lxsdk::utils::module_handle const file = open_as_data(path);
    resource_list = list_resources(file.get());
    int found = 0;
    for (auto const& entry : resource_list) {
        // Types given as numbers compare unequal to the text, so only the named type counts.
        if (entry["type"] == "PIPL")
            ++found;
    }
    if (found == 0)
        throw std::runtime_error("property list: the file has no \"PIPL\" resource");
    if (found > 1)
        throw std::runtime_error("property list: the file has more than one \"PIPL\" resource");
    // The count is settled by now, so a miss here means the single resource has another id or
    // language.
    HRSRC const resource =
        FindResourceExW(file.get(), L"PIPL", MAKEINTRESOURCEW(pipl_id), pipl_language);
    if (resource == nullptr)
        throw std::runtime_error("property list: the resource is not id 16000 in language 1033");
    HGLOBAL const loaded = LoadResource(file.get(), resource);
    auto const* bytes = static_cast<std::uint8_t const*>(LockResource(loaded));
    DWORD const size = SizeofResource(file.get(), resource);
    if (bytes == nullptr)
        throw std::runtime_error("property list: the resource cannot be read");
    // The bytes lie in the file's mapping, which closes when the constructor ends, so they are
    // copied.
    list_bytes.assign(bytes, bytes + size);
    list = pipl::parse(list_bytes);
}

// The report is dropped here; a caller who wants it calls unload first, and this second call then
// finds nothing to do.
plugin_module::~plugin_module() {
    unload();
}

// LoadLibraryW runs the module's own start-up code. If the entry is then not found, the module
// stays loaded until unload or the destructor.
host::plugin_main_fn plugin_module::load() {
    module.reset(LoadLibraryW(path.c_str()));
    if (!module)
        throw std::runtime_error("the plug-in cannot be loaded (error " +
                                 std::to_string(GetLastError()) + ")");
    auto const entry = GetProcAddress(module.get(), list.entry.c_str());
    if (entry == nullptr)
        throw std::runtime_error("the plug-in exports no \"" + list.entry +
                                 "\", the entry its property list names");
    return reinterpret_cast<host::plugin_main_fn>(reinterpret_cast<void*>(entry));
}

// Reads the export directory straight from memory. Its addresses are offsets from the module's
// base, valid as they stand because the loader has laid the image out that way. Exports with only
// an ordinal have no name and are not listed; without a loaded module the result is empty.
std::vector<std::string> plugin_module::exports() const {
    std::vector<std::string> out;
    if (!module)
        return out;
    auto const* base = reinterpret_cast<std::uint8_t const*>(module.get());
    auto const* dos = reinterpret_cast<IMAGE_DOS_HEADER const*>(base);
    auto const* nt = reinterpret_cast<IMAGE_NT_HEADERS const*>(base + dos->e_lfanew);
    auto const& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    // A zero address means the module has no export directory.
    if (directory.VirtualAddress == 0)
        return out;
    auto const* table =
        reinterpret_cast<IMAGE_EXPORT_DIRECTORY const*>(base + directory.VirtualAddress);
    auto const* names = reinterpret_cast<DWORD const*>(base + table->AddressOfNames);
    for (DWORD i = 0; i < table->NumberOfNames; ++i)
        out.emplace_back(reinterpret_cast<char const*>(base + names[i]));
    return out;
}

// Frees the module and returns one line for each thing left behind; an empty result means nothing
// was found, or that nothing was loaded.
std::vector<std::string> plugin_module::unload() {
    std::vector<std::string> left;
    if (!module)
        return left;
    // Given back here rather than by the owner, so that a failure is reported.
    HMODULE const gone = module.release();
    if (!FreeLibrary(gone))
        left.push_back("FreeLibrary failed (error " + std::to_string(GetLastError()) + ")");
    // The flag keeps the query from adding a reference, which would itself hold the module in
    // memory.
    HMODULE still = nullptr;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, path.c_str(), &still) &&
        still != nullptr)
        left.push_back("the module is still loaded: something holds a reference to it");
    // A window whose class the module registered would run code that is gone.
    struct search {
        // By now the handle is only a value to compare with; nothing is read through it.
        HMODULE module;
        std::vector<std::string>* left;
    } state{gone, &left};
    auto const check = [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<search*>(data);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        // The process is compared first, because a module handle is an address and may have the
        // same value in another process.
        if (process == GetCurrentProcessId() &&
            reinterpret_cast<HMODULE>(GetClassLongPtrW(window, GCLP_HMODULE)) == s->module) {
            wchar_t title[256] = {};
            // Asking the window itself would send it a message and so run its procedure, whose
            // code may already be unmapped.
            InternalGetWindowText(window, title, static_cast<int>(std::size(title)));
            s->left->push_back("a window of the plug-in is left: \"" +
                               lxsdk::utils::to_utf8_lenient(title) + "\"");
        }
        return TRUE;
    };
    EnumWindows(check, reinterpret_cast<LPARAM>(&state));
    // EnumWindows leaves out message-only windows, so they are walked separately, each search
    // starting after the window found last.
    for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); window != nullptr;
         window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr))
        check(window, reinterpret_cast<LPARAM>(&state));
    return left;
}

} // namespace standin
