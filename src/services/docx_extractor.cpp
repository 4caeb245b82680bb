#include "services/docx_extractor.h"

#include "services/text_normalization.h"

QString cleanText(const QString &text)
{
    return tavrik::normalizeTextGuarded(text, tavrik::NormalizationVariant::Document);
}
