// The keystroke engine against the recording keyboard seam: which records
// each character becomes, the waits after it, and stopping.

#include "keyboard_recorder.h"
#include "services/win32_typing.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <limits>

using namespace std::chrono;

class TestWin32Typing : public QObject
{
    Q_OBJECT

    static Win32Typing &engine() { return Win32Typing::instance(); }

    // "kd65" key down, "ku65" key up, "udE9"/"uuE9" Unicode down/up (hex unit).
    static QStringList describe(const std::vector<SentRecord> &records)
    {
        QStringList out;
        for (const SentRecord &r : records) {
            if (r.isUnicode())
                out << (r.isUp() ? u"uu"_qs : u"ud"_qs) + QString::number(r.record.ki.wScan, 16).toUpper();
            else
                out << (r.isUp() ? u"ku"_qs : u"kd"_qs) + QString::number(r.record.ki.wVk);
        }
        return out;
    }

private slots:
    void records_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("waits");

        const QStringList none;
        QTest::newRow("a") << u"a"_qs << QStringList { "kd65", "ku65" } << 1;
        QTest::newRow("A with Shift") << u"A"_qs << QStringList { "kd16", "kd65", "ku65", "ku16" } << 1;
        QTest::newRow("! without Shift") << u"!"_qs << QStringList { "ud21", "uu21" } << 1;
        QTest::newRow("e acute") << u"\u00e9"_qs << QStringList { "udE9", "uuE9" } << 1;
        QTest::newRow("U+1F600, two pairs")
            << u"\U0001F600"_qs << QStringList { "udD83D", "uuD83D", "udDE00", "uuDE00" } << 2;
        QTest::newRow("line feed") << u"\n"_qs << QStringList { "kd13", "ku13" } << 1;
        QTest::newRow("carriage return") << u"\r"_qs << QStringList { "kd13", "ku13" } << 1;
        QTest::newRow("tab") << u"\t"_qs << QStringList { "kd9", "ku9" } << 1;
        QTest::newRow("Kelvin sign as Shift+K")
            << u"\u212a"_qs << QStringList { "kd16", "kd75", "ku75", "ku16" } << 1;
        QTest::newRow("table keys")
            << u"z09 '-,./;=[\\]"_qs
            << QStringList { "kd90",  "ku90",  "kd48",  "ku48",  "kd57",  "ku57",  "kd32",  "ku32",
                             "kd222", "ku222", "kd189", "ku189", "kd188", "ku188", "kd190", "ku190",
                             "kd191", "ku191", "kd186", "ku186", "kd187", "ku187", "kd219", "ku219",
                             "kd220", "ku220", "kd221", "ku221" }
            << 14;
        QTest::newRow("grave and tilde are Unicode")
            << u"`~"_qs << QStringList { "ud60", "uu60", "ud7E", "uu7E" } << 2;
        QTest::newRow("no-break space, soft hyphen, word joiner")
            << u"\u00a0\u00ad\u2060"_qs
            << QStringList { "udA0", "uuA0", "udAD", "uuAD", "ud2060", "uu2060" } << 3;
        QTest::newRow("U+0085 and zero-width: nothing")
            << u"\u0085\u200b\u200c\u200d\ufeff\u0007\u007f\u009f"_qs << none << 0;
        QTest::newRow("empty") << QString() << none << 0;
    }

    void records()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QFETCH(int, waits);
        KeyboardRecorder keyboard;

        QElapsedTimer clock;
        clock.start();
        auto task = engine().typeText(text, 10.0);
        // Filtered characters cost no wait: such a text completes at once.
        QCOMPARE(task.isReady(), waits == 0);
        QCOMPARE(runToEnd(std::move(task)), QString());
        const qint64 elapsed = clock.elapsed();

        QCOMPARE(describe(keyboard.records()), expected);
        const auto &records = keyboard.records();
        for (std::size_t i = 0; i < records.size(); ++i) {
            const SentRecord &r = records[i];
            QCOMPARE(r.count, 1u);
            QCOMPARE(r.size, 40);
            QCOMPARE(r.record.type, INPUT_KEYBOARD);
            QCOMPARE(r.record.ki.time, 0u);
            QCOMPARE(r.record.ki.dwExtraInfo, ULONG_PTR(0));
            if (r.isUnicode()) {
                QCOMPARE(r.record.ki.wVk, WORD(0));
                if (r.isUp()) // one record, two calls
                    QCOMPARE(r.address, records[i - 1].address);
            } else {
                QCOMPARE(r.record.ki.wScan, WORD(0));
            }
        }

        // At 10 every wait is 10 to 14 ms; the bound above is generous.
        QVERIFY2(elapsed >= waits * 10 - 1, qPrintable(QString::number(elapsed)));
        QVERIFY2(elapsed <= waits * 14 + 500, qPrintable(QString::number(elapsed)));
        // Each pair of a surrogate pair is followed by its own wait.
        if (waits == 2 && expected.size() == 4)
            QVERIFY(records[2].at - records[1].at >= 9ms);
    }

    void delayRange_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        QTest::newRow("0.5") << 0.5 << 200 << 299;
        QTest::newRow("1") << 1.0 << 100 << 149;
        QTest::newRow("1.5") << 1.5 << 66 << 98;
        QTest::newRow("3") << 3.0 << 33 << 48;
        QTest::newRow("10") << 10.0 << 10 << 14;
        QTest::newRow("50, no jitter left") << 50.0 << 2 << 2;
    }

    void delayRange()
    {
        QFETCH(double, speed);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        qint64 seenLow = std::numeric_limits<qint64>::max(), seenHigh = 0;
        for (int i = 0; i < 20000; ++i) {
            const qint64 total = engine().drawDelay(speed);
            QVERIFY2(total >= lowest && total <= highest, qPrintable(QString::number(total)));
            seenLow = std::min(seenLow, total);
            seenHigh = std::max(seenHigh, total);
        }
        QCOMPARE(seenLow, qint64(lowest));
        QCOMPARE(seenHigh, qint64(highest));
    }

    void unusableSpeedTypesNothing_data()
    {
        QTest::addColumn<double>("speed");
        QTest::newRow("0") << 0.0;
        QTest::newRow("negative") << -1.0;
        QTest::newRow("above 50") << 50.5;
        QTest::newRow("NaN") << std::nan("");
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
        QTest::newRow("too small to wait for") << 1e-300;
    }

    void unusableSpeedTypesNothing()
    {
        QFETCH(double, speed);
        KeyboardRecorder keyboard;
        const QString error = runToEnd(engine().typeText(u"ab"_qs, speed));
        QVERIFY(error.startsWith(u"typing speed factor"_qs));
        QVERIFY(keyboard.records().empty());
    }

    void stopDuringWaitEndsWithinOneSlice()
    {
        KeyboardRecorder keyboard;
        QElapsedTimer sinceStop;
        // At 0.5 every wait is at least 200 ms; stop well inside the first.
        QTimer::singleShot(60, [&] {
            engine().stop();
            sinceStop.start();
        });
        QCOMPARE(runToEnd(engine().typeText(u"abc"_qs, 0.5)), QString());
        QVERIFY(sinceStop.isValid());
        QVERIFY2(sinceStop.elapsed() < 50, qPrintable(QString::number(sinceStop.elapsed())));
        QCOMPARE(describe(keyboard.records()), (QStringList { "kd65", "ku65" }));
    }

    void stopBeforeTypeTextIsForgotten()
    {
        KeyboardRecorder keyboard;
        engine().stop();
        QCOMPARE(runToEnd(engine().typeText(u"ab"_qs, 10.0)), QString());
        QCOMPARE(describe(keyboard.records()), (QStringList { "kd65", "ku65", "kd66", "ku66" }));
    }
};

QTEST_GUILESS_MAIN(TestWin32Typing)
#include "test_win32_typing.moc"
