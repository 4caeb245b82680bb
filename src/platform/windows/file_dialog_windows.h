#pragma once

// The Windows open-file dialog for a .docx, through COM's IFileOpenDialog.
// Free of Qt: windows.h and std only.

#include <windows.h>
#include <shobjidl.h>

#include <functional>
#include <string>

namespace tavrik::win {

// Called with the configured dialog just before it is shown. Tests use it
// to drive the dialog; the app passes none.
using BeforeShowHook = std::function<void(IFileOpenDialog *dialog)>;

// Shows the dialog with a null owner and blocks until it closes. Returns
// S_OK with chosen set and the full file-system path in path, or S_OK with
// chosen false when the user cancelled. Any other failure is returned as it
// came, with chosen false. COM is initialised on the calling thread (as an
// STA) before the first dialog of the process; after a failure, the next
// call tries again.
HRESULT showDocxOpenDialog(std::wstring &path, bool &chosen, const BeforeShowHook &beforeShow = {});

} // namespace tavrik::win
