// The app's open-file dialog on Windows: the COM dialog, its result as a
// QString, and its failures as exceptions.

#include "platform/file_dialog.h"
#include "platform/windows/file_dialog_windows.h"

#include <cstdio>
#include <stdexcept>
#include <string>

std::optional<QString> showDocxOpenDialog()
{
    std::wstring path;
    bool chosen = false;
    const HRESULT hr = tavrik::win::showDocxOpenDialog(path, chosen);
    if (FAILED(hr)) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
        throw std::runtime_error(std::string("The open-file dialog failed (HRESULT ") + code + ")");
    }
    if (!chosen)
        return std::nullopt;
    return QString::fromStdWString(path);
}
