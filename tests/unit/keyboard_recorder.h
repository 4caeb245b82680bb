#pragma once

// Test side of the keyboard seam: records every SendInput call with its
// time instead of sending it, and runs typing tasks to their end.

#include "platform/keyboard_input.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <stdexcept>
#include <vector>

struct SentRecord
{
    INPUT record;
    const INPUT *address; // the two events of a Unicode pair share one record
    UINT count;
    int size;
    std::chrono::steady_clock::time_point at;

    bool isUnicode() const { return record.ki.dwFlags & KEYEVENTF_UNICODE; }
    bool isUp() const { return record.ki.dwFlags & KEYEVENTF_KEYUP; }
};

class KeyboardRecorder
{
public:
    // failWith: when set, every call throws it, as the X11 stand-in does
    // without a display.
    explicit KeyboardRecorder(const char *failWith = nullptr)
    {
        s_records.clear();
        s_failure = failWith;
        m_previous = tavrik::keyboard::setSendInputForTesting(&record);
    }
    ~KeyboardRecorder()
    {
        tavrik::keyboard::setSendInputForTesting(m_previous);
        s_failure = nullptr;
    }

    const std::vector<SentRecord> &records() const { return s_records; }
    void clear() { s_records.clear(); }

private:
    static UINT record(UINT count, INPUT *inputs, int size)
    {
        if (s_failure)
            throw std::runtime_error(s_failure);
        s_records.push_back({ *inputs, inputs, count, size, std::chrono::steady_clock::now() });
        return count;
    }

    static inline std::vector<SentRecord> s_records;
    static inline const char *s_failure = nullptr;
    tavrik::keyboard::SendInputFn m_previous;
};

namespace detail {
inline QCoro::Task<QString> catchError(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        co_return QString::fromUtf8(e.what());
    }
    co_return QString();
}
} // namespace detail

// Runs the task in a nested event loop until it ends; returns the text of
// the error it threw, or an empty string. (QCoro::waitFor never returns
// when the task throws.)
inline QString runToEnd(QCoro::Task<> task)
{
    return QCoro::waitFor(detail::catchError(std::move(task)));
}
