#pragma once

#include <QString>

#include <QCoro/QCoroTask>

// The document variant of the normalisation, applied to the converter's
// plain-text output. Never fails: on an internal error it returns its input.
QString cleanText(const QString &text);

// Runs the converter beside the executable on one document and completes
// with its normalised plain text, or with "Error extracting document
// content: " and the reason. Never completes with an exception; every wait
// is asynchronous.
QCoro::Task<QString> extractDocxWithPandoc(QString docxPath);
