#pragma once

// Where the running executable lives, and the converter beside it, by
// Windows path rules. Free of Qt: windows.h and std only.

#include <windows.h>

#include <string>

namespace tavrik::win {

// Full path of the running executable. The buffer starts at initialCapacity
// characters and doubles until the path fits (tests start it small).
// Throws std::runtime_error when the system cannot tell.
std::wstring executablePath(DWORD initialCapacity = MAX_PATH);

// The directory part of a path: everything before the last separator, which
// a root keeps ("C:\tavrik.exe" gives "C:\", "C:\a\tavrik.exe" gives "C:\a").
std::wstring parentDirectoryWindows(const std::wstring &path);

// The directory that holds the running executable.
std::wstring executableDirectory();

// dir and name with one backslash between them; none is added when dir is
// empty or already ends in a separator or a drive colon ("C:\", "C:").
std::wstring joinPathWindows(const std::wstring &dir, const std::wstring &name);

// "pandoc.exe" in the executable's directory.
std::wstring converterPathWindows();

} // namespace tavrik::win
