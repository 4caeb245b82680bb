// A text field in its own process that notes when each character arrives,
// by the monotonic clock that the benchmark shares. Prints "ready" once it
// has the keyboard focus; on "dump" prints one line per character received,
// "<ns> <hex UTF-8>", then "end"; on "clear" empties the field.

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

qint64 nowNs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

class Field : public QPlainTextEdit
{
public:
    std::vector<std::pair<qint64, QString>> arrivals;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (!e->text().isEmpty())
            arrivals.emplace_back(nowNs(), e->text());
        QPlainTextEdit::keyPressEvent(e);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Field field;
    field.resize(600, 400);
    field.show();
    field.activateWindow();
    field.setFocus();

    QTimer focusPoll;
    QObject::connect(&focusPoll, &QTimer::timeout, [&] {
        if (field.isActiveWindow() && field.hasFocus()) {
            focusPoll.stop();
            std::puts("ready");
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
                for (const auto &[ns, text] : field.arrivals)
                    std::printf("%lld %s\n", (long long)ns, text.toUtf8().toHex().constData());
                std::printf("text %s\nend\n", field.toPlainText().toUtf8().toHex().constData());
                std::fflush(stdout);
            } else if (line == "clear") {
                field.clear();
                field.arrivals.clear();
            }
        }
    });
    return app.exec();
}
