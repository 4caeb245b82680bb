#include "win_check.h"

#include <cstdio>
#include <exception>
#include <vector>

namespace wintest {
namespace {

int g_passed = 0;
int g_failed = 0;
std::vector<std::string> *g_current = nullptr;

} // namespace

void run(const std::string &name, const std::function<void()> &body)
{
    std::vector<std::string> failures;
    g_current = &failures;
    try {
        body();
    } catch (const std::exception &e) {
        failures.push_back(std::string("exception: ") + e.what());
    } catch (...) {
        failures.push_back("unknown exception");
    }
    g_current = nullptr;
    if (failures.empty()) {
        ++g_passed;
        std::printf("PASS %s\n", name.c_str());
    } else {
        ++g_failed;
        std::printf("FAIL %s\n", name.c_str());
        for (const std::string &f : failures)
            std::printf("     %s\n", f.c_str());
    }
    std::fflush(stdout);
}

void check(bool ok, const std::string &what)
{
    if (ok)
        return;
    if (g_current)
        g_current->push_back(what);
    else
        std::printf("check outside a case failed: %s\n", what.c_str());
}

int finish()
{
    std::printf("%d passed, %d failed\n", g_passed, g_failed);
    std::fflush(stdout);
    return g_failed == 0 && g_passed > 0 ? 0 : 1;
}

std::string hex(unsigned long long value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%llX", value);
    return buffer;
}

std::string printable(const std::wstring &text)
{
    std::string out;
    for (wchar_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
            out += buffer;
        }
    }
    return out;
}

} // namespace wintest

int wmain()
{
    testRecords();
    testModulePath();
    testAppearance();
    testDelivery();
    testFileDialog();
    return wintest::finish();
}
