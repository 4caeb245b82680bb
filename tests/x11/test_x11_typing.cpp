// The real engine through XTest, typing into a Qt text field of another
// process on the X display this test runs on (xvfb-run).

#include "services/win32_typing.h"
#include "unit/keyboard_recorder.h"
#include "x11_keymap.h"

#include <QCoro/QCoroTask>
#include <QProcess>
#include <QTest>

class TestX11Typing : public QObject
{
    Q_OBJECT

    QProcess m_target;

    // The target's field, read back as UTF-8.
    QByteArray fieldText()
    {
        m_target.write("dump\n");
        if (!m_target.waitForReadyRead(5000))
            return "<no answer>";
        while (!m_target.canReadLine() && m_target.waitForReadyRead(1000)) { }
        return QByteArray::fromHex(m_target.readLine().trimmed());
    }

private slots:
    // Runs first, before anything has opened the display.
    void noXtestFailsBeforeTyping()
    {
        // A second server without XTEST; -displayfd tells us its number.
        QProcess server;
        server.start(QStringLiteral("Xvfb"),
                     { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-extension"),
                       QStringLiteral("XTEST"), QStringLiteral("-nolisten"), QStringLiteral("tcp") });
        QVERIFY2(server.waitForStarted(), "Xvfb is missing; run scripts/setup");
        QVERIFY(server.waitForReadyRead(10000));
        const QByteArray number = server.readLine().trimmed();
        QVERIFY(!number.isEmpty());

        const QByteArray display = qgetenv("DISPLAY");
        qputenv("DISPLAY", ":" + number);
        const QString error = runToEnd(Win32Typing::instance().typeText(QStringLiteral("abc"), 10.0));
        qputenv("DISPLAY", display);
        server.terminate();
        server.waitForFinished();
        QCOMPARE(error, QStringLiteral("the X display :%1 has no XTEST extension").arg(QString::fromLatin1(number)));
    }

    void typesIntoAnotherWindow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mixed") << QStringLiteral(
            "Hello World 0123456789 ',-./;=[\\] Shifted: !\"#$%&()*+:<>?@^_`{|}~\tTab\nLine\rCR"
            " caf\u00e9 \u20ac5 \U0001F600 \u212Aelvin \u00e9\u20ac\U0001F600!")
                               << QStringLiteral(
            "Hello World 0123456789 ',-./;=[\\] Shifted: !\"#$%&()*+:<>?@^_`{|}~\tTab\nLine\nCR"
            " caf\u00e9 \u20ac5 \U0001F600 Kelvin \u00e9\u20ac\U0001F600!");
        // More distinct characters without a key than there are spare
        // keycodes: the least recently used binding is given up.
        const QString greek = QStringLiteral(
            "\u03b1\u03b2\u03b3\u03b4\u03b5\u03b6\u03b7\u03b8\u03b9\u03ba\u03bb\u03bc"
            "\u03bd\u03be\u03bf\u03c0\u03c1\u03c3\u03c4\u03c5\u03c6\u03c7\u03c8\u03c9");
        QTest::newRow("more than the spares") << greek + greek << greek + greek;
    }

    void typesIntoAnotherWindow()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);

        m_target.start(QStringLiteral(TAVRIK_TYPING_TARGET), {});
        QVERIFY(m_target.waitForStarted());
        QVERIFY(m_target.waitForReadyRead(15000));
        QCOMPARE(m_target.readLine().trimmed(), QByteArray("ready"));

        QCOMPARE(runToEnd(Win32Typing::instance().typeText(text, 10.0)), QString());

        // The events are on their way; give the target time to take them all.
        QByteArray typed;
        const QByteArray want = expected.toUtf8();
        for (int i = 0; i < 25 && typed != want; ++i) {
            QTest::qWait(100);
            typed = fieldText();
        }
        m_target.closeWriteChannel();
        QVERIFY(m_target.waitForFinished(5000));
        QCOMPARE(typed, want);

        // Some 200 ms after the run the spare keycodes are given back.
        QTest::qWait(400);
        const std::set<unsigned long> keymap = keysymsOnKeymap();
        QVERIFY(!keymap.empty());
        for (const char32_t cp : text.toUcs4()) {
            const unsigned long unicodeKeysym = 0x1000000 + cp;
            QVERIFY2(!keymap.count(unicodeKeysym), qPrintable(QString::number(cp, 16)));
            if (cp >= 0xa0 && cp <= 0xff)
                QVERIFY2(!keymap.count(cp), qPrintable(QString::number(cp, 16)));
        }
    }
};

QTEST_GUILESS_MAIN(TestX11Typing)
#include "test_x11_typing.moc"
