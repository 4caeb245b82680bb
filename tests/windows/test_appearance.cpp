// The apps' light/dark setting as the registry holds it.

#include "platform/windows/appearance_windows.h"
#include "win_check.h"

#include <windows.h>

namespace {

constexpr const wchar_t *kKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t *kValue = L"AppsUseLightTheme";

void writeDword(DWORD value)
{
    CHECK(RegSetKeyValueW(HKEY_CURRENT_USER, kKey, kValue, REG_DWORD, &value, sizeof value) == ERROR_SUCCESS);
}

void writeString(const wchar_t *value)
{
    const DWORD bytes = static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t));
    CHECK(RegSetKeyValueW(HKEY_CURRENT_USER, kKey, kValue, REG_SZ, value, bytes) == ERROR_SUCCESS);
}

void removeValue()
{
    const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, kValue);
    CHECK(status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND);
}

} // namespace

void testAppearance()
{
    struct Case
    {
        const char *name;
        void (*write)();
        bool dark;
    };
    const Case cases[] = {
        {"brightness: AppsUseLightTheme 0 reads as dark", [] { writeDword(0); }, true},
        {"brightness: AppsUseLightTheme 1 reads as light", [] { writeDword(1); }, false},
        {"brightness: no value reads as light", [] { removeValue(); }, false},
        {"brightness: a value of the wrong type reads as light", [] { writeString(L"0"); }, false},
    };
    for (const Case &c : cases) {
        wintest::run(c.name, [&c] {
            c.write();
            CHECK(tavrik::win::appsUseDarkTheme() == c.dark);
        });
    }
    removeValue();
}
