// From process start to the first frame of the main screen, and peak
// resident memory at that moment: medians over several cold-ish starts.

#include "bench_common.h"

#include <QCoreApplication>
#include <QProcess>

#include <ctime>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_startup_probe");
    std::vector<double> startMs, rssMb;
    // Nine probe runs; each median is the fifth value once sorted.
    for (int i = 0; i < 9; ++i) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        timespec t0 {};
        // Stamped just before start on the monotonic clock the probe prints at its first frame, so
        // the difference is the start-up time in ns.
        clock_gettime(CLOCK_MONOTONIC, &t0);
        p.start(probe, {});
        // A probe that runs past 30 s or exits non-zero ends the benchmark with code 1.
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            std::fprintf(stderr, "start-up probe failed\n");
            return 1;
        }
        // The probe prints "<ns> <maxrss>"; a missing field reads as 0.
        const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split(' ');
        const double frameNs = parts.value(0).toDouble();
        startMs.push_back((frameNs - (double(t0.tv_sec) * 1e9 + double(t0.tv_nsec))) / 1e6);
        // On Linux ru_maxrss is in kilobytes: 153,600 / 1024 = 150 MB.
        rssMb.push_back(parts.value(1).toDouble() / 1024.0);
    }
    const double start = bench::median(startMs);
    const double rss = bench::median(rssMb);
    bench::row(QStringLiteral("Start-up: process start to first frame (Xvfb)"),
               QStringLiteral("%1 ms").arg(start, 0, 'f', 0), QStringLiteral("<= 600 ms"), start <= 600);
    bench::row(QStringLiteral("Start-up: peak resident memory"), QStringLiteral("%1 MB").arg(rss, 0, 'f', 0),
               QStringLiteral("<= 150 MB"), rss <= 150);
    return 0;
}
