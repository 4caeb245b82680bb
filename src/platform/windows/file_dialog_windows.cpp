#include "platform/windows/file_dialog_windows.h"

#include <memory>

namespace tavrik::win {
namespace {

bool g_comInitialised = false;

HRESULT initialiseComOnce()
{
    if (g_comInitialised)
        return S_OK;
    // Kept for the life of the process, never uninitialised.
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    if (FAILED(hr))
        return hr;
    g_comInitialised = true;
    return S_OK;
}

// Releases one COM reference when it goes out of scope.
template<typename T>
class Released
{
public:
    Released() = default;
    Released(const Released &) = delete;
    Released &operator=(const Released &) = delete;
    ~Released()
    {
        if (m_ptr)
            m_ptr->Release();
    }
    T *operator->() const { return m_ptr; }
    T *get() const { return m_ptr; }
    T **out() { return &m_ptr; }

private:
    T *m_ptr = nullptr;
};

} // namespace

HRESULT showDocxOpenDialog(std::wstring &path, bool &chosen, const BeforeShowHook &beforeShow)
{
    path.clear();
    chosen = false;

    HRESULT hr = initialiseComOnce();
    if (FAILED(hr))
        return hr;

    Released<IFileOpenDialog> dialog;
    hr = CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                          IID_IFileOpenDialog, reinterpret_cast<void **>(dialog.out()));
    if (FAILED(hr))
        return hr;

    FILEOPENDIALOGOPTIONS options = 0;
    hr = dialog->GetOptions(&options);
    if (FAILED(hr))
        return hr;
    // Only items of the file system that exist: the converter needs a real file.
    hr = dialog->SetOptions(options | FOS_FORCEFILESYSTEM | FOS_FILEMUSTEXIST);
    if (FAILED(hr))
        return hr;
    hr = dialog->SetDefaultExtension(L"docx");
    if (FAILED(hr))
        return hr;
    hr = dialog->SetTitle(L"Select a DOCX file");
    if (FAILED(hr))
        return hr;
    const COMDLG_FILTERSPEC fileTypes[] = {{L"Word Documents (*.docx)", L"*.docx"}};
    hr = dialog->SetFileTypes(1, fileTypes);
    if (FAILED(hr))
        return hr;

    if (beforeShow)
        beforeShow(dialog.get());

    hr = dialog->Show(nullptr);
    if (hr == HRESULT_FROM_WIN32(ERROR_CANCELLED))
        return S_OK;
    if (FAILED(hr))
        return hr;

    Released<IShellItem> item;
    hr = dialog->GetResult(item.out());
    if (FAILED(hr))
        return hr;
    PWSTR chosenPath = nullptr;
    hr = item->GetDisplayName(SIGDN_FILESYSPATH, &chosenPath);
    if (FAILED(hr))
        return hr;
    const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> owned(chosenPath, &CoTaskMemFree);
    path = owned.get();
    chosen = true;
    return S_OK;
}

} // namespace tavrik::win
