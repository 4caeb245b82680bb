// The converter path: the executable's directory joined with "pandoc.exe"
// by Windows rules.

#include "platform/windows/module_path_windows.h"
#include "win_check.h"

#include <vector>

using namespace tavrik::win;
using wintest::printable;

void testModulePath()
{
    struct PathCase
    {
        const wchar_t *in;
        const wchar_t *out;
    };

    wintest::run("paths: the directory part of a path", [] {
        const PathCase cases[] = {
            {L"C:\\Program Files\\Tavrik\\tavrik.exe", L"C:\\Program Files\\Tavrik"},
            {L"C:\\tavrik.exe", L"C:\\"},
            {L"Z:\\work/build\\tavrik.exe", L"Z:\\work/build"},
            {L"\\\\server\\share\\tavrik.exe", L"\\\\server\\share"},
            {L"\\\\?\\C:\\tavrik.exe", L"\\\\?\\C:\\"},
            {L"\\tavrik.exe", L"\\"},
            {L"tavrik.exe", L""},
        };
        for (const PathCase &c : cases) {
            const std::wstring got = parentDirectoryWindows(c.in);
            CHECK_MSG(got == c.out, printable(c.in) + " gave " + printable(got));
        }
    });

    wintest::run("paths: joining puts exactly one backslash between", [] {
        struct JoinCase
        {
            const wchar_t *dir;
            const wchar_t *out;
        };
        const JoinCase cases[] = {
            {L"C:\\Program Files\\Tavrik", L"C:\\Program Files\\Tavrik\\pandoc.exe"},
            {L"C:\\", L"C:\\pandoc.exe"},
            {L"C:\\tools\\", L"C:\\tools\\pandoc.exe"},
            {L"C:/tools/", L"C:/tools/pandoc.exe"},
            {L"\\\\server\\share", L"\\\\server\\share\\pandoc.exe"},
            {L"C:", L"C:pandoc.exe"},
            {L"", L"pandoc.exe"},
        };
        for (const JoinCase &c : cases) {
            const std::wstring got = joinPathWindows(c.dir, L"pandoc.exe");
            CHECK_MSG(got == c.out, printable(c.dir) + " gave " + printable(got));
        }
    });

    wintest::run("paths: the executable's path survives a buffer that must grow", [] {
        wchar_t system[32768];
        DWORD size = 32768;
        CHECK(QueryFullProcessImageNameW(GetCurrentProcess(), 0, system, &size));
        const std::wstring expected(system, size);
        const DWORD length = static_cast<DWORD>(expected.size());
        for (DWORD start : {DWORD(1), DWORD(2), DWORD(5), length, length + 1, DWORD(MAX_PATH)}) {
            const std::wstring got = executablePath(start);
            CHECK_MSG(CompareStringOrdinal(got.c_str(), -1, expected.c_str(), -1, TRUE) == CSTR_EQUAL,
                      "start " + std::to_string(start) + " gave " + printable(got) + " want " + printable(expected));
            CHECK_MSG(got.find(L'\0') == std::wstring::npos, "start " + std::to_string(start) + ": no NUL inside");
        }
    });

    wintest::run("paths: the converter is pandoc.exe in the executable's directory", [] {
        const std::wstring exe = executablePath();
        const std::wstring dir = executableDirectory();
        const std::wstring converter = converterPathWindows();
        CHECK_MSG(dir + L"\\pandoc.exe" == converter, printable(converter));
        CHECK_MSG(exe.compare(0, dir.size() + 1, dir + L"\\") == 0, printable(exe));
        CHECK(exe.find_first_of(L"\\/", dir.size() + 1) == std::wstring::npos);
        const DWORD attributes = GetFileAttributesW(dir.c_str());
        CHECK_MSG(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY),
                  printable(dir));
    });
}
