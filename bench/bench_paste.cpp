// 1 MB of text pasted into the editor with Ctrl+V, in the real window:
// time until the cleaned text is shown and the window answers again.

#include "app/app_setup.h"
#include "bench_common.h"
#include "pages/home_page.h"
#include "services/text_normalization.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Imports the app's statically linked QML module so the engine can load the frame as the app does.
Q_IMPORT_QML_PLUGIN(TavrikPlugin)

namespace {

QString makeMegabyte()
{
    const QString para = QString::fromUtf8(
        "\u201cIt\u2019s late\u201d \u2014 she wrote, and the line wraps here\r\n"
        "onto the next line \u2026 with a bullet \u2022 and\u00a0space.\r\n\r\n");
    QString s;
    // Stops once the UTF-16 text reaches 1,000,000 bytes at two bytes per unit, about 500,000
    // units, appending whole paragraphs.
    while (s.size() * 2 < 1'000'000)
        s += para;
    return s;
}

// Waits until the window has drawn a frame after everything queued so far.
double msUntilNextFrame(QQuickWindow *window, QElapsedTimer &clock)
{
    bool swapped = false;
    // Connected before update(), so the swap that request causes cannot be missed; the 5 ms wait
    // keeps the loop rechecking the flag.
    auto c = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    window->update();
    while (!swapped)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QObject::disconnect(c);
    // Time since clock started, not since this call, so the figure covers the key press, the
    // cleaning and the next frame.
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    tavrik::configureApplication();
    const QString text = makeMegabyte();
    std::vector<double> shown;
    // Five runs, each with a fresh engine and window, so no run starts with the previous run's
    // text.
    for (int run = 0; run < 5; ++run) {
        QQmlApplicationEngine engine;
        if (!tavrik::loadApplicationFrame(engine))
            return 1;
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        QTest::qWaitForWindowExposed(window);
        auto *state = window->findChild<HomePageState *>();
        auto *editor = window->findChild<QQuickItem *>(QStringLiteral("editor"));
        editor->forceActiveFocus();
        QGuiApplication::clipboard()->setText(text);
        // Computed with the page's own cleaning, so the wait below ends only once the editor holds
        // the cleaned text.
        const QString expected = state->_cleanLocalText(text);
        QTest::qWait(200);

        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
        while (state->textController()->text() != expected)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        shown.push_back(msUntilNextFrame(window, clock));
    }
    const double ms = bench::median(shown);
    bench::row(QStringLiteral("1 MB paste (Ctrl+V): cleaned text shown, window answering"),
               QStringLiteral("%1 ms").arg(ms, 0, 'f', 0), QStringLiteral("<= 300 ms"), ms <= 300);
    return 0;
}
