#include "platform/windows/module_path_windows.h"

#include <stdexcept>

namespace tavrik::win {
namespace {

bool isSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// Longer than any path Windows can hand out (32767 characters).
constexpr DWORD kMaxCapacity = 65536;

} // namespace

std::wstring executablePath(DWORD initialCapacity)
{
    DWORD capacity = initialCapacity > 0 ? initialCapacity : 1;
    std::wstring buffer;
    for (;;) {
        buffer.resize(capacity);
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), capacity);
        if (length == 0)
            throw std::runtime_error("GetModuleFileNameW failed with error "
                                     + std::to_string(GetLastError()));
        // A result that fills the buffer was cut short; under Wine it is not
        // even terminated, so only its length tells.
        if (length < capacity) {
            buffer.resize(length);
            return buffer;
        }
        if (capacity >= kMaxCapacity)
            throw std::runtime_error("GetModuleFileNameW: path longer than any Windows path");
        capacity *= 2;
    }
}

std::wstring parentDirectoryWindows(const std::wstring &path)
{
    const std::size_t last = path.find_last_of(L"\\/");
    if (last == std::wstring::npos)
        return {};
    std::wstring dir = path.substr(0, last);
    // Cutting the separator off a root would change its meaning:
    // "C:" is C's current directory and "" is no directory at all.
    if (dir.empty() || dir.back() == L':')
        dir.push_back(path[last]);
    return dir;
}

std::wstring executableDirectory()
{
    return parentDirectoryWindows(executablePath());
}

std::wstring joinPathWindows(const std::wstring &dir, const std::wstring &name)
{
    if (dir.empty() || isSeparator(dir.back()) || dir.back() == L':')
        return dir + name;
    return dir + L'\\' + name;
}

std::wstring converterPathWindows()
{
    return joinPathWindows(executableDirectory(), L"pandoc.exe");
}

} // namespace tavrik::win
