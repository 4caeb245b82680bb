#include "services/text_normalization.h"

#include <QDebug>

#include <array>
#include <cstring>
#include <exception>

namespace tavrik {
namespace {

// What the first pass does with each UTF-16 unit. Users paste whole books,
// so the pass copies runs of ordinary units and branches only on the rest.
enum Kind : std::uint8_t { Copy, Lf, Cr, Drop, Replace, Ellipsis };

struct UnitTable
{
    std::array<std::uint8_t, 65536> kind {};
    std::array<char16_t, 65536> replacement {};

    UnitTable()
    {
        auto set = [this](char16_t c, Kind k, char16_t r = 0) {
            kind[c] = k;
            replacement[c] = r;
        };
        set(u'\n', Lf);
        set(u'\r', Cr);
        for (char16_t c : { 0x200B, 0x200C, 0x200D, 0xFEFF })
            set(c, Drop);
        for (char16_t c : { 0x00A0, 0x202F, 0x205F, 0x3000 })
            set(c, Replace, u' ');
        for (char16_t c = 0x2000; c <= 0x200A; ++c)
            set(c, Replace, u' ');
        for (char16_t c : { 0x2011, 0x2012, 0x2013, 0x2014, 0x2015, 0x2212 })
            set(c, Replace, u'-');
        for (char16_t c : { 0x201C, 0x201D })
            set(c, Replace, u'"');
        for (char16_t c : { 0x2018, 0x2019 })
            set(c, Replace, u'\'');
        for (char16_t c : { 0x2022, 0x2023, 0x25E6, 0x2043, 0x2219 })
            set(c, Replace, u'*');
        set(0x2026, Ellipsis);
    }
};

const UnitTable &unitTable()
{
    static const UnitTable table;
    return table;
}

// The trimming whitespace set of the editor variant.
inline bool isTrimSpace(char16_t c)
{
    if (c <= 0x20)
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028
        || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// Steps 1 to 10, and for the document variant also 11 to 13, in one pass.
// Line feeds are counted as runs (zero-width units inside a run vanish first,
// as step 1 runs before the line-break steps) and written when the run ends.
// Returns the output length; `out` is resized as the ellipsis needs.
qsizetype firstPass(const QString &input, NormalizationVariant variant, QString &out)
{
    const UnitTable &table = unitTable();
    const char16_t *s = reinterpret_cast<const char16_t *>(input.constData());
    const qsizetype n = input.size();
    out.resize(n);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    qsizetype w = 0;
    qsizetype lfRun = 0;
    bool afterCr = false; // the last kept unit was a CR, so a following LF pairs with it

    auto flushRun = [&] {
        if (variant == NormalizationVariant::Editor) {
            const qsizetype k = std::min<qsizetype>(lfRun, 2);
            for (qsizetype j = 0; j < k; ++j)
                d[w++] = u'\n';
        } else {
            // Paragraphs are cut at LF pairs from the left; an odd LF left
            // over starts the next paragraph and becomes a space there.
            for (qsizetype j = 0; j < (lfRun & ~qsizetype(1)); ++j)
                d[w++] = u'\n';
            if (lfRun & 1)
                d[w++] = u' ';
        }
        lfRun = 0;
    };

    qsizetype i = 0;
    while (i < n) {
        if (table.kind[s[i]] == Copy) {
            if (lfRun)
                flushRun();
            afterCr = false;
            do
                d[w++] = s[i++];
            while (i < n && table.kind[s[i]] == Copy);
            continue;
        }
        const char16_t c = s[i++];
        switch (table.kind[c]) {
        case Lf:
            if (afterCr)
                afterCr = false;
            else
                ++lfRun;
            break;
        case Cr:
            ++lfRun;
            afterCr = true;
            break;
        case Drop:
            break; // CR and LF around it still pair
        case Replace:
            if (lfRun)
                flushRun();
            afterCr = false;
            d[w++] = table.replacement[c];
            break;
        case Ellipsis:
            if (lfRun)
                flushRun();
            afterCr = false;
            // The one step that makes text longer: room for the dots and one
            // unit for every input unit still to come.
            if (w + 3 + (n - i) > out.size()) {
                out.resize(out.size() + std::max<qsizetype>(out.size() / 2, 3 + (n - i)));
                d = reinterpret_cast<char16_t *>(out.data());
            }
            d[w++] = u'.';
            d[w++] = u'.';
            d[w++] = u'.';
            break;
        }
    }
    if (lfRun)
        flushRun();
    return w;
}

// Steps 11 to 13 of the editor variant, in place. The first pass left runs
// of one or two LFs; a run of two separates paragraphs. Trimming a paragraph
// and then its lines keeps the lines from its first to its last non-blank
// one, each trimmed, joined by one space (a blank line between adds one more).
qsizetype editorParagraphs(QString &buf, qsizetype n)
{
    char16_t *d = reinterpret_cast<char16_t *>(buf.data());
    const QStringView view(buf.constData(), n);
    qsizetype w = 0;
    qsizetype pos = 0;
    bool seenLine = false;      // a non-blank line was written in this paragraph
    qsizetype blankLines = 0;   // blank lines since the last non-blank one
    while (true) {
        qsizetype end = view.indexOf(u'\n', pos);
        const bool last = end < 0;
        if (last)
            end = n;

        qsizetype a = pos, b = end;
        while (a < b && isTrimSpace(d[a]))
            ++a;
        while (b > a && isTrimSpace(d[b - 1]))
            --b;
        if (a == b) {
            ++blankLines;
        } else {
            if (seenLine)
                for (qsizetype k = 0; k <= blankLines; ++k)
                    d[w++] = u' ';
            std::memmove(d + w, d + a, size_t(b - a) * sizeof(char16_t));
            w += b - a;
            seenLine = true;
            blankLines = 0;
        }
        if (last)
            break;
        pos = end + 1;
        if (pos < n && d[pos] == u'\n') { // paragraph break
            d[w++] = u'\n';
            d[w++] = u'\n';
            ++pos;
            seenLine = false;
            blankLines = 0;
        }
    }
    return w;
}

} // namespace

QString normalizeText(const QString &input, NormalizationVariant variant)
{
    if (input.isEmpty())
        return QString();
    QString out;
    qsizetype length = firstPass(input, variant, out);
    if (variant == NormalizationVariant::Editor)
        length = editorParagraphs(out, length);
    out.truncate(length);
    return out;
}

QString normalizeTextGuarded(const QString &input, NormalizationVariant variant)
{
    if (input.isEmpty())
        return QString();
    try {
        return normalizeText(input, variant);
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error cleaning text:" << e.what();
    } catch (...) {
        qWarning().noquote() << "Error cleaning text: unknown error";
    }
    return input;
}

} // namespace tavrik
