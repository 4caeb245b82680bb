// The import's converter run, against fake converters at the OS boundary:
// every row of the failure table, the stream handling and the command line.
#include "platform/converter_path.h"
#include "services/docx_extractor.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using Env = QList<QPair<QByteArray, QByteArray>>;
// Registers the variable list as a metatype so it can be a QTest column and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(Env)

namespace {

// What results() places at dir/pandoc: nothing, a directory, a link to the fake converter, or a
// script without the execute bit.
enum class Converter { None, Directory, Fake, NotExecutable };

// All the variables the fake reads. cleanup unsets each one so that no row's settings leak into
// the next.
const QByteArray kFakeVars[] = { "TAVRIK_FAKE_STDERR_BYTES", "TAVRIK_FAKE_STDERR", "TAVRIK_FAKE_STDOUT",
                                 "TAVRIK_FAKE_ECHO", "TAVRIK_FAKE_EXIT", "TAVRIK_FAKE_SIGNAL",
                                 "TAVRIK_FAKE_SLEEP_MS" };

const QString kResultPrefix = QStringLiteral("Error extracting document content: ");
const QString kConsolePrefix = QStringLiteral("Error extracting DOCX content: ");

// Starts the import and hands back a slot that fills in when it completes;
// shared, so a run that outlives a failed test writes nowhere stale.
std::shared_ptr<std::optional<QString>> startExtract(const QString &path)
{
    // Shared with the coroutine, so the slot stays alive for as long as the coroutine does.
    auto result = std::make_shared<std::optional<QString>>();
    // The path and the slot are passed as parameters, not captures, because parameters are copied
    // into the coroutine frame while captures live in the temporary lambda. Nothing awaits the
    // Task; the caller polls the slot instead.
    [](QString path, std::shared_ptr<std::optional<QString>> out) -> QCoro::Task<> {
        *out = co_await extractDocxWithPandoc(path);
    }(path, result);
    return result;
}

} // namespace

Q_DECLARE_METATYPE(Converter)

class TestDocxExtractor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void results_data();
    void results();
    void staysResponsiveWhileTheConverterRuns();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDocxExtractor::init()
{
    // Each row and each test gets a fresh directory, since init runs before every one of them.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The converter is looked up in the temporary directory, so each row controls what "pandoc"
    // is.
    tavrik::setConverterDirectoryForTesting(m_dir->path());
    // Only the import's own error line may reach the console, never the text.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestDocxExtractor::cleanup()
{
    // Unsets every fake variable, whichever ones the row set.
    for (const QByteArray &name : kFakeVars)
        qunsetenv(name.constData());
    tavrik::setConverterDirectoryForTesting(QString());
    // Removes the directory together with whatever the row placed in it.
    m_dir.reset();
}

void TestDocxExtractor::results_data()
{
    QTest::addColumn<Converter>("converter");
    QTest::addColumn<Env>("env");
    QTest::addColumn<QString>("documentName");
    // The whole result; for a start failure only what must come after the prefix.
    QTest::addColumn<QString>("expected");

    const QString notFound = QStringLiteral("Exception: Pandoc executable not found at: %1/pandoc");
    const QString badStdout = kResultPrefix + QStringLiteral("Invalid UTF-8 in the converter's standard output");
    const QString badStderr = kResultPrefix + QStringLiteral("Invalid UTF-8 in the converter's standard error");

    QTest::newRow("no converter") << Converter::None << Env{} << "a.docx" << kResultPrefix + notFound;
    QTest::newRow("a directory named like it")
        << Converter::Directory << Env{} << "a.docx" << kResultPrefix + notFound;
    QTest::newRow("exit 2 with a diagnostic line")
        << Converter::Fake
        << Env{ { "TAVRIK_FAKE_STDERR", "pandoc: \xc2\xab" "a.docx\xc2\xbb is no zip archive\n" },
                { "TAVRIK_FAKE_EXIT", "2" } }
        << "a.docx"
        << kResultPrefix
               + QStringLiteral("Exception: Pandoc failed (code 2): pandoc: \u00aba.docx\u00bb is no zip archive\n");
    // Whatever was on stdout before the kill is dropped: nothing follows "code 9: ".
    QTest::newRow("killed by a signal")
        << Converter::Fake << Env{ { "TAVRIK_FAKE_STDOUT", "half a document" }, { "TAVRIK_FAKE_SIGNAL", "1" } }
        << "a.docx" << kResultPrefix + QStringLiteral("Exception: Pandoc failed (code 9): ");
    // Warnings on stderr with exit 0 do not reach the result; only stdout does, with its newline
    // turned into a space.
    QTest::newRow("exit 0 with warnings")
        << Converter::Fake
        << Env{ { "TAVRIK_FAKE_STDOUT", "Hello\n" }, { "TAVRIK_FAKE_STDERR", "[WARNING] Could not fetch image\n" } }
        << "a.docx" << QStringLiteral("Hello ");
    // Exit 0 with no output gives an empty string.
    QTest::newRow("exit 0, no output") << Converter::Fake << Env{} << "a.docx" << QString();
    // Single newlines become spaces, a blank line stays as a paragraph break, and the trailing
    // newline becomes a space.
    QTest::newRow("wrapped lines, normalised")
        << Converter::Fake
        << Env{ { "TAVRIK_FAKE_STDOUT",
                  "\xe2\x80\x9c" "first\xe2\x80\x9d line\nsecond \xe2\x80\x93 line\n\nnext paragraph\n" } }
        << "a.docx" << QStringLiteral("\"first\" line second - line\n\nnext paragraph ");
    // Each malformed sequence on stdout gives the same decoding error.
    QTest::newRow("stdout: invalid byte")
        << Converter::Fake << Env{ { "TAVRIK_FAKE_STDOUT", "ok \xff ok" } } << "a.docx" << badStdout;
    QTest::newRow("stdout: truncated at the end")
        << Converter::Fake << Env{ { "TAVRIK_FAKE_STDOUT", "dash \xe2\x80" } } << "a.docx" << badStdout;
    QTest::newRow("stdout: overlong")
        << Converter::Fake << Env{ { "TAVRIK_FAKE_STDOUT", "\xc0\xaf" } } << "a.docx" << badStdout;
    QTest::newRow("stdout: encoded surrogate")
        << Converter::Fake << Env{ { "TAVRIK_FAKE_STDOUT", "\xed\xa0\x80" } } << "a.docx" << badStdout;
    // The decoding error on stdout wins over exit code 2, so the "Pandoc failed" line does not
    // appear.
    QTest::newRow("stdout: malformed, exit 2")
        << Converter::Fake
        << Env{ { "TAVRIK_FAKE_STDOUT", "\xff" }, { "TAVRIK_FAKE_STDERR", "failed\n" }, { "TAVRIK_FAKE_EXIT", "2" } }
        << "a.docx" << badStdout;
    // A malformed stderr fails the import even when the exit code is 0 and stdout is valid.
    QTest::newRow("stderr: malformed, exit 0")
        << Converter::Fake << Env{ { "TAVRIK_FAKE_STDOUT", "fine\n" }, { "TAVRIK_FAKE_STDERR", "warn \xfe\n" } }
        << "a.docx" << badStderr;
    // More than any pipe holds, before a single byte of the text.
    QTest::newRow("8 MB on stderr before stdout")
        << Converter::Fake
        << Env{ { "TAVRIK_FAKE_STDERR_BYTES", QByteArray::number(8 * 1024 * 1024) },
                { "TAVRIK_FAKE_STDOUT", "done\n" } }
        << "a.docx" << QStringLiteral("done ");
    // The fake echoes its last argument and its working directory, and
    // fails unless its standard input is already at its end.
    QTest::newRow("path with spaces and non-ASCII letters")
        << Converter::Fake << Env{ { "TAVRIK_FAKE_ECHO", "1" } }
        << QStringLiteral("Mein Lebenslauf \u00e4\u00f6\u00fc \u00e9t\u00e9 \u6587\u66f8.docx")
        << QStringLiteral("%1/Mein Lebenslauf \u00e4\u00f6\u00fc \u00e9t\u00e9 \u6587\u66f8.docx\n\n")
               + QDir::currentPath();
    QTest::newRow("converter cannot be started") << Converter::NotExecutable << Env{} << "a.docx" << QString();
}

void TestDocxExtractor::results()
{
    QFETCH(Converter, converter);
    QFETCH(Env, env);
    QFETCH(QString, documentName);
    QFETCH(QString, expected);

    const QString dir = m_dir->path();
    const QString program = dir + QStringLiteral("/pandoc");
    switch (converter) {
    case Converter::None:
        break;
    case Converter::Directory:
        QVERIFY(QDir(dir).mkdir(QStringLiteral("pandoc")));
        break;
    case Converter::Fake:
        // TAVRIK_FAKE_PANDOC is defined at build time and points at the fake converter.
        QVERIFY(QFile::link(QStringLiteral(TAVRIK_FAKE_PANDOC), program));
        break;
    case Converter::NotExecutable: {
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho never\n");
        file.close();
        // Owner read and write only, with no execute bit, so the process cannot start.
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        break;
    }
    }
    // Set in this process so that the converter inherits them.
    for (const auto &[name, value] : env)
        qputenv(name.constData(), value);
    expected.replace(QStringLiteral("%1"), dir);

    const bool startFailure = converter == Converter::NotExecutable;
    if (startFailure) {
        // The process facility's own wording follows the prefix, not ours.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Error extracting DOCX content: (?!Exception: ).+")));
    } else if (expected.startsWith(kResultPrefix)) {
        // A row whose expected result is an error expects exactly one console line, with the
        // console prefix in place of the result prefix. Rows with a plain result expect no line at
        // all, and the fail-on-warning set in init catches any.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(kConsolePrefix + expected.mid(kResultPrefix.size())));
    }

    const auto result = startExtract(dir + u'/' + documentName);
    // Polls the slot for up to a minute, which keeps the event loop running.
    QTRY_VERIFY_WITH_TIMEOUT(result->has_value(), 60000);
    if (startFailure) {
        QVERIFY2(result->value().startsWith(kResultPrefix), qPrintable(result->value()));
        QVERIFY(!result->value().startsWith(kResultPrefix + QStringLiteral("Exception: ")));
        // The process facility's own wording must be non-empty.
        QVERIFY(result->value().size() > kResultPrefix.size());
    } else {
        QCOMPARE(result->value(), expected);
    }
}

void TestDocxExtractor::staysResponsiveWhileTheConverterRuns()
{
    QVERIFY(QFile::link(QStringLiteral(TAVRIK_FAKE_PANDOC), m_dir->path() + QStringLiteral("/pandoc")));
    // The fake sleeps for 1.5 s before it writes to stdout.
    qputenv("TAVRIK_FAKE_SLEEP_MS", "1500");
    qputenv("TAVRIK_FAKE_STDOUT", "late\n");

    int ticks = 0;
    QTimer timer;
    timer.setInterval(20);
    // Counts ticks only while the event loop runs, so ticks measure whether the loop stayed live
    // during the import.
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start();

    QElapsedTimer clock;
    clock.start();
    const auto result = startExtract(m_dir->path() + QStringLiteral("/a.docx"));
    // Starting the import returns to the event loop long before the converter ends.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(result->has_value(), 60000);
    QCOMPARE(result->value(), QStringLiteral("late "));
    // At least ten ticks means at least 200 ms of 20 ms intervals were delivered while the
    // converter ran.
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
}

// Runs on a core application with no GUI, since no window is needed here.
QTEST_GUILESS_MAIN(TestDocxExtractor)
#include "test_docx_extractor.moc"
