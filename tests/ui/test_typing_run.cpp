// A typing run from the Start Typing button: the "Prepare for Typing"
// dialog, the four-second countdown, Stop, errors, and the action row.
// The keyboard is the recording seam, so nothing reaches a real window.

#include "ui_fixture.h"
#include "unit/keyboard_recorder.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

// Pulls in the Tavrik plugin so that the fixture's inline QML can import Tavrik.
Q_IMPORT_QML_PLUGIN(TavrikPlugin)

using namespace std::chrono;

class TestTypingRun : public QObject
{
    Q_OBJECT

    static void click(const HomeFixture &f, QQuickItem *item)
    {
        // QVERIFY returns only from this helper, so after a null item the calling test goes on.
        QVERIFY(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(f.window(), Qt::LeftButton, {}, centre.toPoint());
    }

    // Both dialog helpers read this object, so the prepareDialog name must exist for as long as
    // the screen does.
    static QObject *dialog(const HomeFixture &f) { return f.find<QObject>("prepareDialog"); }
    // Opened turns true only once the dialog has finished opening. Visible covers the opening and
    // closing transitions as well.
    static bool dialogOpen(const HomeFixture &f) { return dialog(f)->property("opened").toBool(); }
    static bool dialogVisible(const HomeFixture &f) { return dialog(f)->property("visible").toBool(); }

    // Start Typing, then wait for the dialog to be fully open.
    static void startAndWaitForDialog(const HomeFixture &f)
    {
        click(f, f.find("startTypingButton"));
        QTRY_VERIFY(dialogOpen(f));
    }

    static void setEditorText(const HomeFixture &f, const QString &text)
    {
        // Puts the text in through the controller, without any keystrokes.
        f.state->textController()->setValue(text, 0, 0);
    }

    static QString buttonLabel(QQuickItem *button) { return button->property("text").toString(); }
    static QString buttonIcon(QQuickItem *button) { return button->property("iconName").toString(); }
    static qreal fillOpacity(QQuickItem *button)
    {
        // The button's fill is its background item, so its opacity stands for how strongly the
        // fill shows.
        return button->property("background").value<QQuickItem *>()->opacity();
    }

private slots:
    void initTestCase() { tavrik::configureApplication(); }

    void emptyEditorOpensNoDialog()
    {
        HomeFixture f;
        // Any key event the run sends is recorded here instead of being sent, so an empty start
        // button that typed would show up.
        KeyboardRecorder keyboard;
        QSignalSpy typing(f.state, &HomePageState::isTypingChanged);
        click(f, f.find("startTypingButton"));
        // Waits 300 ms so that a dialog or a signal arriving late would still be counted.
        QTest::qWait(300);
        QVERIFY(!dialogVisible(f));
        QCOMPARE(typing.count(), 0);
        QVERIFY(f.state->textController()->text().isEmpty());
    }

    void stopWhileIdleDoesNothing()
    {
        HomeFixture f;
        QSignalSpy stop(f.state, &HomePageState::stopRequestedChanged);
        f.state->_stopTyping();
        QCOMPARE(stop.count(), 0);
        // Stop is disabled while idle, so the call is the only way to reach it.
        QVERIFY(!f.find("stopButton")->isEnabled());
    }

    // Also the look of both buttons in both states, and of the dialog.
    void cancelReturnsToIdleAtOnce_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void cancelReturnsToIdleAtOnce()
    {
        QFETCH(bool, dark);
        HomeFixture f(dark);
        KeyboardRecorder keyboard;
        auto *start = f.find("startTypingButton");
        auto *stop = f.find("stopButton");

        QCOMPARE(buttonLabel(start), u"Start Typing"_qs);
        QCOMPARE(buttonIcon(start), u"play_arrow"_qs);
        QVERIFY(start->isEnabled());
        QVERIFY(!stop->isEnabled());
        QCOMPARE(buttonLabel(stop), u"Stop"_qs);
        QCOMPARE(buttonIcon(stop), u"stop"_qs);
        QCOMPARE(fillOpacity(start), 1.0);
        QCOMPARE(fillOpacity(stop), 0.3);
        // Both buttons are equally wide and stand 12 scene units apart, measured from Start's
        // right edge to Stop's left edge.
        QCOMPARE(start->width(), stop->width());
        QCOMPARE(stop->mapToScene({}).x() - (start->mapToScene({}).x() + start->width()), 12.0);

        // Curly quotes: the editor shows the normalised text once the dialog is up.
        setEditorText(f, u"say \u201chi\u201d"_qs);
        startAndWaitForDialog(f);
        QCOMPARE(f.state->textController()->text(), u"say \"hi\""_qs);
        QVERIFY(f.state->isTyping());
        QVERIFY(!f.state->stopRequested());
        QCOMPARE(buttonLabel(start), u"Typing..."_qs);
        QCOMPARE(buttonIcon(start), u"hourglass_empty"_qs);
        QVERIFY(!start->isEnabled());
        // While typing, Start dims to 0.6 and Stop goes to full fill. At idle it is the reverse of
        // Stop's 0.3.
        QCOMPARE(fillOpacity(start), 0.6);
        QVERIFY(stop->isEnabled());
        QCOMPARE(fillOpacity(stop), 1.0);

        QObject *d = dialog(f);
        QCOMPARE(d->property("title").toString(), u"Prepare for Typing"_qs);
        QVERIFY(d->property("modal").toBool());
        auto *background = d->property("background").value<QQuickItem *>();
        // The dialog's background is dark exactly when the platform is dark.
        QCOMPARE(background->property("color").value<QColor>().lightness() < 128, dark);
        // A click outside does not close it.
        QTest::mouseClick(f.window(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::qWait(200);
        QVERIFY(dialogOpen(f));
        auto *ready = f.find("readyButton");
        auto *cancel = f.find("cancelButton");
        QCOMPARE(buttonLabel(ready), u"Ready"_qs);
        QCOMPARE(buttonLabel(cancel), u"Cancel"_qs);
        // Ready stands to the left of Cancel.
        QVERIFY(ready->mapToScene({}).x() < cancel->mapToScene({}).x());
        // Shown as written, not upper-cased by the style.
        QCOMPARE(ready->property("font").value<QFont>().capitalization(), QFont::MixedCase);
        QCOMPARE(cancel->property("font").value<QFont>().capitalization(), QFont::MixedCase);

        click(f, cancel);
        // Cancel ends the run within 1.5 s, well before any countdown would end.
        QTRY_VERIFY_WITH_TIMEOUT(!f.state->isTyping(), 1500);
        QVERIFY(!f.state->stopRequested());
        QVERIFY(!dialogVisible(f));
        QCOMPARE(buttonLabel(start), u"Start Typing"_qs);
        QVERIFY(start->isEnabled());
        QVERIFY(!stop->isEnabled());
        // Nothing was typed.
        QVERIFY(keyboard.records().empty());
    }

    void stopDuringCountdownWaitsItOut()
    {
        HomeFixture f;
        KeyboardRecorder keyboard;
        setEditorText(f, u"abc"_qs);
        startAndWaitForDialog(f);
        click(f, f.find("readyButton"));
        QTRY_VERIFY(!dialogVisible(f));
        QElapsedTimer countdown;
        // Timed from the moment the dialog has gone, which is when the countdown runs.
        countdown.start();

        QTest::qWait(500);
        click(f, f.find("stopButton"));
        // The stop is only requested: the run stays in typing until the countdown ends.
        QVERIFY(f.state->stopRequested());
        QVERIFY(f.state->isTyping());
        QTRY_VERIFY_WITH_TIMEOUT(!f.state->isTyping(), 6000);
        // 3900 ms leaves 100 ms of slack below the four-second countdown.
        QVERIFY2(countdown.elapsed() >= 3900, qPrintable(QString::number(countdown.elapsed())));
        // The request is cleared once the run has ended.
        QVERIFY(!f.state->stopRequested());
        QVERIFY(keyboard.records().empty());
    }

    // The run takes the speed when the countdown ends and the text when it
    // starts: changes to either during the countdown act accordingly.
    void countdownChangesSpeedNotText()
    {
        HomeFixture f;
        KeyboardRecorder keyboard;
        setEditorText(f, u"abcdef"_qs);
        startAndWaitForDialog(f);
        click(f, f.find("readyButton"));
        QTRY_VERIFY(!dialogVisible(f));

        auto *slider = f.find("speedSlider");
        QVERIFY(slider);
        // Setting the value alone does not emit moved, so the signal is invoked by hand to run the
        // slider's handler.
        slider->setProperty("value", 10.0);
        QMetaObject::invokeMethod(slider, "moved");
        QCOMPARE(f.state->typingSpeed(), 10.0);
        // A new text after Ready must not reach the run.
        setEditorText(f, u"zzz"_qs);

        QTRY_VERIFY_WITH_TIMEOUT(!f.state->isTyping(), 8000);
        const auto &records = keyboard.records();
        // Twelve records for the six letters of the old text, the first carrying 'A' and the last
        // 'F'.
        QCOMPARE(records.size(), std::size_t(12));
        QCOMPARE(records.front().record.ki.wVk, WORD('A'));
        QCOMPARE(records.back().record.ki.wVk, WORD('F'));
        // Five waits of 10 to 14 ms at 10; at the old speed 1 they take 500 ms at least.
        QVERIFY(records.back().at - records.front().at < 300ms);
        // The run leaves the editor's new text as it is.
        QCOMPARE(f.state->textController()->text(), u"zzz"_qs);
    }

    void engineErrorEndsRun()
    {
        HomeFixture f;
        // Every SendInput call throws this text, and the run must turn it into the logged warning
        // below.
        KeyboardRecorder keyboard("no X display to type into (DISPLAY is not set)");
        setEditorText(f, u"secret"_qs);
        startAndWaitForDialog(f);
        // The exact warning line is expected, so a change to its wording fails the test.
        QTest::ignoreMessage(QtWarningMsg,
                             "Error during typing: Exception: no X display to type into (DISPLAY is not set)");
        click(f, f.find("readyButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!f.state->isTyping(), 6000);
        QVERIFY(!f.state->stopRequested());
        QVERIFY(f.find("startTypingButton")->isEnabled());
        // A failed run keeps the editor's text.
        QCOMPARE(f.state->textController()->text(), u"secret"_qs);
    }

    void tearDownDuringCountdown()
    {
        // The recorder is declared before the fixture, so it is still installed when the fixture
        // is destroyed mid-countdown.
        KeyboardRecorder keyboard;
        auto f = std::make_unique<HomeFixture>();
        setEditorText(*f, u"abc"_qs);
        startAndWaitForDialog(*f);
        click(*f, f->find("readyButton"));
        QTRY_VERIFY(!dialogVisible(*f));
        f.reset();
        // The countdown ends with the screen gone: nothing typed, no crash.
        QTest::qWait(4300);
        QVERIFY(keyboard.records().empty());
    }
};

QTEST_MAIN(TestTypingRun)
#include "test_typing_run.moc"
