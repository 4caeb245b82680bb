#pragma once

// A small check harness for the Windows layer test program: named cases,
// failures with their reasons, and the closing "N passed, N failed" line.

#include <windows.h>

#include <functional>
#include <string>

namespace wintest {

// Runs one named case; it fails when any check inside fails or it throws.
void run(const std::string &name, const std::function<void()> &body);

// Records a failure of the current case when ok is false.
void check(bool ok, const std::string &what);

// Prints the closing line; the exit status: 0 only when nothing failed.
int finish();

std::string hex(unsigned long long value);
// ASCII rendering of a UTF-16 string for messages: other units as \uXXXX.
std::string printable(const std::wstring &text);

} // namespace wintest

#define CHECK(cond) wintest::check((cond), #cond)
#define CHECK_MSG(cond, msg) wintest::check((cond), std::string(#cond) + " (" + (msg) + ")")

// The groups of cases, one file each.
void testRecords();
void testDelivery();
void testFileDialog();
void testModulePath();
void testAppearance();
