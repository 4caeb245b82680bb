// A window with one focused text field, for the engine to type into.
// Prints "ready" once the field has the keyboard focus. Commands, one per
// line on standard input: "dump" prints the field's text as hex-encoded
// UTF-8; "times" prints, by the monotonic clock, when each character
// arrived (nanoseconds, one per line) and then "end"; "clear" empties the
// field. Ends at the end of standard input.

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

// Notes when each character arrives, for measuring the pace at the target.
class Field : public QPlainTextEdit
{
public:
    std::vector<long long> arrivals;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (!e->text().isEmpty()) {
            timespec t {};
            clock_gettime(CLOCK_MONOTONIC, &t);
            arrivals.push_back(t.tv_sec * 1000000000LL + t.tv_nsec);
        }
        QPlainTextEdit::keyPressEvent(e);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    Field field;
    field.setWindowTitle(QStringLiteral("Typing target"));
    field.resize(480, 320);
    field.show();
    field.activateWindow();
    field.setFocus();

    // No window manager under Xvfb: wait until the X focus really is ours.
    QTimer focusPoll;
    QObject::connect(&focusPoll, &QTimer::timeout, [&] {
        if (field.isActiveWindow() && field.hasFocus()) {
            focusPoll.stop();
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
        } else {
            field.activateWindow();
        }
    });
    focusPoll.start(20);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            app.quit();
            return;
        }
        pending.append(buffer, n);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (line == "dump") {
                const QByteArray hex = field.toPlainText().toUtf8().toHex() + '\n';
                std::fwrite(hex.constData(), 1, size_t(hex.size()), stdout);
                std::fflush(stdout);
            } else if (line == "times") {
                for (long long ns : field.arrivals)
                    std::printf("%lld\n", ns);
                std::puts("end");
                std::fflush(stdout);
            } else if (line == "clear") {
                field.clear();
                field.arrivals.clear();
            }
        }
    });

    return app.exec();
}
