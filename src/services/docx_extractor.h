#pragma once

#include <QString>

// The document variant of the normalisation, applied to the converter's
// plain-text output. Never fails: on an internal error it returns its input.
QString cleanText(const QString &text);
