#pragma once

#include <QString>

// The one normalisation core behind the editor's and the importer's cleaning.
// Pure and Qt-UI-free so it can be benchmarked and tested on its own.
namespace tavrik {

enum class NormalizationVariant {
    Editor,   // collapses blank-line runs and trims paragraphs and lines
    Document, // keeps whitespace, only joins lines inside paragraphs
};

// Throws only on allocation failure; callers wrap it in their failure guard.
QString normalizeText(const QString &input, NormalizationVariant variant);

// Runs normalizeText under the guard both variants share: on any error it
// writes one "Error cleaning text: " line and returns the input unchanged.
QString normalizeTextGuarded(const QString &input, NormalizationVariant variant);

} // namespace tavrik
