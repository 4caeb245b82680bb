#include "services/win32_typing.h"

#include "platform/keyboard_input.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <QCoro/QCoroSignal>
#include <QSocketNotifier>
#include <sys/timerfd.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

constexpr qint64 kSliceMs = 5;
// Behind plan by more than this (the UI was busy), the pace starts afresh
// instead of sending a burst of characters to catch up.
constexpr auto kCatchUpLimit = 5ms;
// The target reads the keymap lazily; keep the run's key bindings a while.
constexpr int kReleaseAfterMs = 200;

} // namespace

Win32Typing &Win32Typing::instance()
{
    static auto *engine = new Win32Typing; // never destroyed
    return *engine;
}

Win32Typing::Win32Typing()
    : random(std::random_device {}())
{
}

QCoro::Task<> Win32Typing::typeText(QString text, double speed)
{
    cancelled = false;
    m_paceMark = Clock::now();
    ++m_activeRuns;
    ++m_runSerial;
    try {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (cancelled)
                break;
            co_await typeChar(text.mid(i, 1), speed);
        }
    } catch (...) {
        --m_activeRuns;
        scheduleRelease();
        throw;
    }
    --m_activeRuns;
    scheduleRelease();
}

QCoro::Task<> Win32Typing::typeChar(QString character, double speed)
{
    if (cancelled || _isInvisibleOrProblematic(character))
        co_return;

    // Checked before anything is sent, so a bad speed types nothing.
    const qint64 total = drawDelay(speed);
    const bool upper = _isUpperCase(character);
    const int vk = _charToVk(character);
    if (vk == 0) {
        _sendUnicode(character.at(0).unicode());
    } else if (upper) {
        _sendKeyDown(VK_SHIFT);
        _sendKey(vk);
        _sendKeyUp(VK_SHIFT);
    } else {
        _sendKey(vk);
    }

    const auto now = Clock::now();
    auto deadline = now - m_paceMark <= kCatchUpLimit ? m_paceMark : now;
    qint64 left = total;
    while (left > 0 && !cancelled) {
        const qint64 slice = std::min(left, kSliceMs);
        deadline += std::chrono::milliseconds(slice);
        co_await waitUntil(deadline);
        left -= slice;
    }
    m_paceMark = deadline;
}

qint64 Win32Typing::drawDelay(double speed)
{
    // Outside (0, 50] the jitter range is empty; a tiny factor would overflow.
    if (!(speed > 0.0 && speed <= 50.0))
        throw std::invalid_argument("typing speed factor must be above 0 and at most 50");
    const double base = 100.0 / speed;
    if (base > double(INT_MAX))
        throw std::invalid_argument("typing speed factor is too small");
    const auto bound = qint64(base / 2.0);
    const qint64 r = std::uniform_int_distribution<qint64>(0, bound - 1)(random);
    return qint64(base + double(r));
}

QCoro::Task<> Win32Typing::waitUntil(Clock::time_point deadline)
{
#ifdef Q_OS_LINUX
    // Qt 6.4's timers count whole milliseconds, so a slice could end up to
    // half a millisecond off its deadline; a timerfd wakes at the deadline
    // itself (steady_clock is CLOCK_MONOTONIC here).
    if (!m_deadlineTimer) {
        const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd >= 0)
            m_deadlineTimer = new QSocketNotifier(fd, QSocketNotifier::Read);
    }
    if (m_deadlineTimer) {
        const int fd = int(m_deadlineTimer->socket());
        std::uint64_t expirations = 0;
        while (read(fd, &expirations, sizeof expirations) > 0) { } // drop stale expiries
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch()).count();
        itimerspec when {};
        when.it_value.tv_sec = time_t(ns / 1'000'000'000);
        when.it_value.tv_nsec = long(ns % 1'000'000'000);
        if (ns > 0 && timerfd_settime(fd, TFD_TIMER_ABSTIME, &when, nullptr) == 0) {
            // A notification may still be queued from before the timer was set.
            while (Clock::now() < deadline)
                co_await qCoro(m_deadlineTimer, &QSocketNotifier::activated);
            while (read(fd, &expirations, sizeof expirations) > 0) { }
            co_return;
        }
    }
#endif
    // An absolute deadline and a precise timer: coarse timers may fire
    // up to 5 % late, and relative sleeps add up their overshoot.
    const auto left = std::chrono::round<std::chrono::milliseconds>(deadline - Clock::now());
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(std::max(left, std::chrono::milliseconds(0)));
    co_await timer;
}

void Win32Typing::scheduleRelease()
{
    const std::uint64_t serial = m_runSerial;
    QTimer::singleShot(kReleaseAfterMs, Qt::PreciseTimer, [this, serial] {
        // A run that started meanwhile still needs its bindings.
        if (m_activeRuns == 0 && serial == m_runSerial)
            tavrik::keyboard::releaseAfterRun();
    });
}

// --- Events ----------------------------------------------------------------

void Win32Typing::_sendKeyDown(int vk)
{
    tavrik::keyboard::sendKeyDown(WORD(vk));
}

void Win32Typing::_sendKeyUp(int vk)
{
    tavrik::keyboard::sendKeyUp(WORD(vk));
}

void Win32Typing::_sendKey(int vk)
{
    _sendKeyDown(vk);
    _sendKeyUp(vk);
}

void Win32Typing::_sendUnicode(char16_t unit)
{
    tavrik::keyboard::sendUnicode(WORD(unit));
}

// --- Characters ------------------------------------------------------------

bool Win32Typing::_isInvisibleOrProblematic(const QString &character)
{
    if (character.isEmpty())
        return true;
    const char16_t c = character.at(0).unicode();
    if (c < 32 && c != 9 && c != 10 && c != 13)
        return true;
    if (c >= 127 && c <= 159)
        return true;
    return c == 0x200B || c == 0x200C || c == 0x200D || c == 0xFEFF;
}

bool Win32Typing::_isUpperCase(const QString &character)
{
    if (character.isEmpty())
        return false;
    const char16_t c = character.at(0).unicode();
    if (c >= 'A' && c <= 'Z')
        return true;
    // QString::toLower is locale-independent.
    return character.toLower() != character;
}

int Win32Typing::_charToVk(const QString &character)
{
    const QString lower = character.toLower();
    if (lower.isEmpty())
        return 0;
    const char16_t c = lower.at(0).unicode();
    if (c >= 'a' && c <= 'z')
        return c - 32;
    if (c >= '0' && c <= '9')
        return c;
    switch (c) {
    case ' ': return VK_SPACE;
    case '\t': return VK_TAB;
    case '\n':
    case '\r': return VK_RETURN;
    case '\'': return VK_OEM_7;
    case ',': return VK_OEM_COMMA;
    case '-': return VK_OEM_MINUS;
    case '.': return VK_OEM_PERIOD;
    case '/': return VK_OEM_2;
    case ';': return VK_OEM_1;
    case '=': return VK_OEM_PLUS;
    case '[': return VK_OEM_4;
    case '\\': return VK_OEM_5;
    case ']': return VK_OEM_6;
    default: return 0;
    }
}
