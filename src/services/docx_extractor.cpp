#include "services/docx_extractor.h"

#include "platform/converter_path.h"
#include "services/text_normalization.h"

#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>

#include <exception>

QString cleanText(const QString &text)
{
    return tavrik::normalizeTextGuarded(text, tavrik::NormalizationVariant::Document);
}

namespace {

// An error of the import; `text` is what the console and the editor show.
struct ImportError
{
    QString text;
};

// The errors the import raises itself print as "Exception: " and the message.
ImportError ownError(const QString &message)
{
    return ImportError{ QStringLiteral("Exception: ") + message };
}

// Strict: a malformed or truncated sequence is an error, never a U+FFFD.
// An initial BOM is kept as a character, as the bytes say.
QString decodeUtf8Strictly(const QByteArray &bytes, QStringView streamName)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw ImportError{ QStringLiteral("Invalid UTF-8 in the converter's %1").arg(streamName) };
    return text;
}

QCoro::Task<QString> runConverter(QString docxPath)
{
    const QString program = tavrik::converterPath();
    // A directory of that name is no program.
    if (!QFileInfo(program).isFile())
        throw ownError(QStringLiteral("Pandoc executable not found at: ") + program);

    // An absolute program path: no shell and no search of PATH. Working
    // directory and environment stay the tool's own.
    QProcess process;
    process.setProgram(program);
    process.setArguments({ QStringLiteral("-t"), QStringLiteral("plain"), docxPath });
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QIODevice::ReadWrite);
    // Nothing goes to its standard input; it sees the end at once.
    process.closeWriteChannel();

    // While we wait, the event loop keeps reading both pipes into the
    // process's buffers, so no amount or order of output can stall it.
    while (process.state() != QProcess::NotRunning)
        co_await qCoro(&process, &QProcess::stateChanged);

    if (process.error() == QProcess::FailedToStart)
        throw ImportError{ process.errorString() };

    const QString output = decodeUtf8Strictly(process.readAllStandardOutput(), u"standard output");
    const QString errors = decodeUtf8Strictly(process.readAllStandardError(), u"standard error");

    const int code = process.exitCode();
    // A converter killed by a signal failed, whatever its code says.
    if (process.exitStatus() == QProcess::NormalExit && code == 0)
        co_return cleanText(output);
    throw ownError(QStringLiteral("Pandoc failed (code %1): ").arg(code) + errors);
}

} // namespace

QCoro::Task<QString> extractDocxWithPandoc(QString docxPath)
{
    QString error;
    try {
        co_return co_await runConverter(docxPath);
    } catch (const ImportError &e) {
        error = e.text;
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("Unknown error");
    }
    // Diagnostics carry the error only, never the document's text.
    qWarning().noquote() << QStringLiteral("Error extracting DOCX content: ") + error;
    co_return QStringLiteral("Error extracting document content: ") + error;
}
