#include "platform/file_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

#include <stdexcept>

std::optional<QString> showDocxOpenDialog()
{
    // A widget dialog needs a widget application; say so instead of crashing.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw std::runtime_error("The open-file dialog needs a QApplication");

    // A new dialog for every import; exec() holds the caller until it closes.
    QFileDialog dialog(nullptr, QStringLiteral("Select a DOCX file"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Word Documents (*.docx)"));
    dialog.setDefaultSuffix(QStringLiteral("docx"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(files.constFirst());
}
