// The typing engine's pace and its stop, as a user feels them.
//  1. Through the recording seam: a whole run's length against the sum of
//     its planned waits, and each character's error against its plan.
//  2. Stop: from stop() to the end of typeText, and records sent after it.
//  3. Through the X11 stand-in into a real text field of another process,
//     by that process's own clock, side by side with `xdotool type --delay 10`.

#include "bench_common.h"
#include "platform/keyboard_input.h"
#include "services/win32_typing.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include <cmath>
#include <ctime>
#include <random>

namespace {

// Nanoseconds on CLOCK_MONOTONIC, the clock the typing target also reads, so times from both
// processes can be compared.
qint64 nowNs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Record
{
    qint64 ns;
    INPUT input;
};
std::vector<Record> g_records;

// Replaces the send-input call while measuring: it logs the time and only the first of count
// inputs, then reports all count as sent.
UINT recordInput(UINT count, INPUT *inputs, int)
{
    g_records.push_back({ nowNs(), *inputs });
    return count;
}

// The engine's jitter, replayed from the same seed.
std::vector<qint64> plannedWaits(std::uint32_t seed, double speed, qsizetype count)
{
    // One generator per seed and one uniform draw per character, in order. At speed 10, base is 10
    // ms and bound 5, so waits run from 10 to 14 ms; at speed 1 they run from 100 to 149 ms.
    std::mt19937 random(seed);
    std::vector<qint64> waits;
    for (qsizetype i = 0; i < count; ++i) {
        const double base = 100.0 / speed;
        const auto bound = qint64(base / 2.0);
        // bound is 0 above speed 50, which leaves the range 0 to -1 empty, so speeds must stay at
        // or below 50.
        const qint64 r = std::uniform_int_distribution<qint64>(0, bound - 1)(random);
        waits.push_back(qint64(base + double(r)));
    }
    return waits;
}

// Waits by running the event loop on a timer, so timers and other queued events keep being handled
// during the pause.
void pause(int ms)
{
    QCoro::waitFor([](int ms) -> QCoro::Task<> {
        QTimer t;
        t.start(ms);
        co_await t;
    }(ms));
}

// Blocks until the run ends while the event loop runs, so the engine's timers and any stop
// scheduled by a single-shot timer can fire.
void typeAndWait(const QString &text, double speed)
{
    QCoro::waitFor(Win32Typing::instance().typeText(text, speed));
}

// Characters that each send exactly one key press (two records).
QString plainText(qsizetype length)
{
    // Only these 39 characters are typed; seed 7 gives the same text on every call.
    static const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz 0123456789,.");
    QString s;
    QRandomGenerator rng(7);
    for (qsizetype i = 0; i < length; ++i)
        s += alphabet.at(rng.bounded(int(alphabet.size())));
    return s;
}

struct PaceFigures
{
    double ratio;
    double p50, p99, max;
};

// starts are in ns, planned waits in ms. Each character's gap runs to the next start, or to endNs
// for the last, and its error is the absolute difference from its plan in ms. ratio divides the
// span from the first start to endNs by the sum of plans: 20,100 ms against 20,000 ms gives 1.005.
// starts must not be empty, and planned needs at least as many entries.
PaceFigures measure(const std::vector<qint64> &starts, qint64 endNs, const std::vector<qint64> &planned)
{
    double plannedNs = 0;
    std::vector<double> errors;
    for (size_t i = 0; i < starts.size(); ++i) {
        plannedNs += double(planned[i]) * 1e6;
        const qint64 next = i + 1 < starts.size() ? starts[i + 1] : endNs;
        errors.push_back(std::abs(double(next - starts[i]) / 1e6 - double(planned[i])));
    }
    return { double(endNs - starts.front()) / plannedNs, bench::percentile(errors, 0.5),
             bench::percentile(errors, 0.99), bench::percentile(errors, 1.0) };
}

void recordedPace(qsizetype length, double speed)
{
    const QString text = plainText(length);
    // Speed 10 gives seed 1100 and speed 1 gives 1010; the same seed goes to the engine and to
    // plannedWaits.
    const std::uint32_t seed = 1000 + std::uint32_t(speed * 10);
    // The hook is set just before the run and removed right after, so only this run's inputs are
    // logged.
    tavrik::keyboard::setSendInputForTesting(recordInput);
    g_records.clear();
    Win32Typing::instance().reseedForMeasuring(seed);
    typeAndWait(text, speed);
    // The end is stamped once typeText has returned and closes the last character's gap.
    const qint64 end = nowNs();
    tavrik::keyboard::setSendInputForTesting(nullptr);

    std::vector<qint64> starts;
    // Each plain character yields two records, so every even index is a character's first record,
    // its start.
    for (size_t i = 0; i < g_records.size(); i += 2)
        starts.push_back(g_records[i].ns);
    const PaceFigures f = measure(starts, end, plannedWaits(seed, speed, length));
    const QString what = QStringLiteral("Pace, recording seam, %1 chars at speed %2").arg(length).arg(speed, 0, 'f', 0);
    bench::row(what + QStringLiteral(": run length / planned"), QString::number(f.ratio, 'f', 4),
               QStringLiteral("1.00 +/- 0.01"), std::abs(f.ratio - 1) <= 0.01);
    bench::row(what + QStringLiteral(": per-character error p50 / p99 / max"),
               QStringLiteral("%1 / %2 / %3 ms").arg(f.p50, 0, 'f', 2).arg(f.p99, 0, 'f', 2).arg(f.max, 0, 'f', 2),
               QStringLiteral("p99 <= 1 ms"), f.p99 <= 1.0);
}

void stopLatency()
{
    const QString text = plainText(2000);
    std::vector<double> latencies;
    qsizetype lateRecords = 0;
    tavrik::keyboard::setSendInputForTesting(recordInput);
    QRandomGenerator rng(11);
    // Sixty trials, each scheduling stop() 20 to 219 ms into the run; odd trials type at speed 1
    // and even ones at speed 10.
    for (int trial = 0; trial < 60; ++trial) {
        g_records.clear();
        qint64 stopNs = 0;
        size_t recordsAtStop = 0;
        // The record count and the time are taken just before stop(), so latency and late records
        // both count from that point.
        QTimer::singleShot(20 + int(rng.bounded(200)), Qt::PreciseTimer, [&] {
            recordsAtStop = g_records.size();
            stopNs = nowNs();
            Win32Typing::instance().stop();
        });
        typeAndWait(text, trial % 2 ? 1.0 : 10.0);
        latencies.push_back(double(nowNs() - stopNs) / 1e6);
        // Records logged after the stop callback ran; any of them misses the zero goal.
        lateRecords += qsizetype(g_records.size() - recordsAtStop);
    }
    tavrik::keyboard::setSendInputForTesting(nullptr);
    const double p99 = bench::percentile(latencies, 0.99);
    bench::row(QStringLiteral("Stop: stop() to end of typeText, p50 / p99 (60 stops)"),
               QStringLiteral("%1 / %2 ms").arg(bench::percentile(latencies, 0.5), 0, 'f', 2).arg(p99, 0, 'f', 2),
               QStringLiteral("p99 <= 5 ms"), p99 <= 5.0);
    bench::row(QStringLiteral("Stop: records sent after stop()"), QString::number(lateRecords),
               QStringLiteral("0"), lateRecords == 0);
}

// The end-to-end test's target process and what it received, by its own clock.
class Target
{
public:
    // Launches the helper beside this binary and waits up to 10 s for it to start and print
    // "ready".
    bool start()
    {
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_typing_target"), {});
        return m_process.waitForStarted(10000) && readLine(10000) == "ready";
    }
    void clear() { m_process.write("clear\n"); m_process.waitForBytesWritten(); }
    // Arrival times of each character and the field's final text.
    std::pair<std::vector<qint64>, QString> dump()
    {
        QCoreApplication::processEvents();
        m_process.write("times\n");
        std::vector<qint64> times;
        // Reads lines until "end" or until a read times out and returns empty; each line is parsed
        // as a whole integer, 0 when it is not one.
        for (QByteArray line = readLine(10000); !line.isEmpty() && line != "end"; line = readLine(10000))
            times.push_back(line.toLongLong());
        m_process.write("dump\n");
        const QString text = QString::fromUtf8(QByteArray::fromHex(readLine(10000)));
        return { times, text };
    }
    // Closing stdin makes the target read end of file and quit; this waits up to 5 s for that.
    ~Target()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished(5000);
    }

private:
    QByteArray readLine(int ms)
    {
        // Waits in steps of up to ms for a complete line; after a timeout it returns whatever
        // partial data is there, trimmed, which may be empty.
        while (!m_process.canReadLine() && m_process.waitForReadyRead(ms)) { }
        return m_process.readLine().trimmed();
    }
    QProcess m_process;
};

void throughX11()
{
    // What people type: capitals, digits, punctuation, shifted symbols,
    // letters beyond ASCII. One line, so every character is one key press.
    QString line = QString::fromUtf8("Dear Ana, the caf\u00e9 bill was 12.50 \u20ac (tip incl.) - see you at 7! ");
    QString text;
    // The line repeats whole until the text has at least 400 units, so its length is a multiple of
    // the line's.
    while (text.size() < 400)
        text += line;
    Target target;
    if (!target.start()) {
        std::fprintf(stderr, "typing target did not start\n");
        return;
    }

    const std::uint32_t seed = 4242;
    Win32Typing::instance().reseedForMeasuring(seed);
    typeAndWait(text, 10.0);
    pause(300); // let the last events arrive
    const auto [times, received] = target.dump();
    const bool exact = received == text;
    // The pace rows need exactly one arrival per character; otherwise only the exactness row is
    // printed.
    if (times.size() == size_t(text.size())) {
        // By the target's clock: gaps between arrivals against the plan.
        const std::vector<qint64> planned = plannedWaits(seed, 10.0, text.size());
        // n arrivals give n-1 gaps: all but the last arrival are starts and the last is the end,
        // so the final planned wait goes unused.
        std::vector<qint64> starts(times.begin(), times.end() - 1);
        const PaceFigures f = measure(starts, times.back(), planned);
        bench::row(QStringLiteral("Pace, XTest into a Qt field under Xvfb, %1 chars at speed 10: gaps / planned").arg(text.size()),
                   QString::number(f.ratio, 'f', 4), QStringLiteral("1.00 +/- 0.01"), std::abs(f.ratio - 1) <= 0.01);
        bench::row(QStringLiteral("Pace, XTest into a Qt field: per-character error p50 / p99 / max (target's clock)"),
                   QStringLiteral("%1 / %2 / %3 ms").arg(f.p50, 0, 'f', 2).arg(f.p99, 0, 'f', 2).arg(f.max, 0, 'f', 2),
                   QStringLiteral("p99 <= 1 ms"), f.p99 <= 1.0);
        // Mean over n-1 gaps; the planned mean averages the first n-1 plans to match.
        const double meanGap = double(times.back() - times.front()) / 1e6 / double(times.size() - 1);
        double plannedMean = 0;
        for (size_t i = 0; i + 1 < planned.size(); ++i)
            plannedMean += double(planned[i]);
        plannedMean /= double(planned.size() - 1);
        bench::row(QStringLiteral("Side by side, Tavrik at speed 10: mean gap at the target / planned mean"),
                   QStringLiteral("%1 / %2 ms").arg(meanGap, 0, 'f', 2).arg(plannedMean, 0, 'f', 2),
                   QStringLiteral("-"), true);
    }
    bench::row(QStringLiteral("Side by side, Tavrik: text arrived exactly"),
               exact ? QStringLiteral("yes") : QStringLiteral("no"), QStringLiteral("yes"), exact);

    // The field and its arrivals are emptied before xdotool types the same text.
    target.clear();
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), { QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), QStringLiteral("--"), text });
    // A missing xdotool, a run past 60 s or a non-zero exit skips the xdotool rows.
    if (!xdotool.waitForFinished(60000) || xdotool.exitCode() != 0) {
        std::fprintf(stderr, "xdotool not available; skipping the side-by-side figure\n");
        return;
    }
    pause(300);
    const auto [xTimes, xReceived] = target.dump();
    qsizetype same = 0;
    // Compares position by position up to the shorter text, so one dropped or extra character
    // lowers the count for every later position.
    for (qsizetype i = 0; i < std::min(xReceived.size(), text.size()); ++i)
        same += xReceived.at(i) == text.at(i);
    if (xTimes.size() > 1) {
        const double meanGap = double(xTimes.back() - xTimes.front()) / 1e6 / double(xTimes.size() - 1);
        bench::row(QStringLiteral("Side by side, xdotool type --delay 10: mean gap at the target / nominal"),
                   QStringLiteral("%1 / 10 ms").arg(meanGap, 0, 'f', 2), QStringLiteral("-"), true);
    }
    bench::row(QStringLiteral("Side by side, xdotool: characters that arrived right"),
               QStringLiteral("%1 of %2").arg(same).arg(text.size()), QStringLiteral("-"), true);
}

} // namespace

int main(int argc, char *argv[])
{
    // Timers and processes need this object. Order: seam pace at speed 10 and 1, then stop
    // latency, then the X11 comparison.
    QCoreApplication app(argc, argv);
    recordedPace(2000, 10.0);
    recordedPace(500, 1.0);
    stopLatency();
    throughX11();
    return 0;
}
