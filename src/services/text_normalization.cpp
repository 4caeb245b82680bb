#include "services/text_normalization.h"

#include <QDebug>

#include <exception>

namespace tavrik {
namespace {

// The trimming whitespace set of the editor variant.
constexpr bool isTrimSpace(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F
        || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

constexpr char16_t kDrop = 0xFFFF;     // marker: remove the unit
constexpr char16_t kEllipsis = 0xFFFE; // marker: expand to "..."

// Steps 1 to 7 for one unit outside ASCII; ASCII never changes here.
constexpr char16_t mapUnit(char16_t c)
{
    switch (c) {
    case 0x200B: case 0x200C: case 0x200D: case 0xFEFF:
        return kDrop;
    case 0x00A0: case 0x202F: case 0x205F: case 0x3000:
        return u' ';
    case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212:
        return u'-';
    case 0x201C: case 0x201D:
        return u'"';
    case 0x2018: case 0x2019:
        return u'\'';
    case 0x2022: case 0x2023: case 0x25E6: case 0x2043: case 0x2219:
        return u'*';
    case 0x2026:
        return kEllipsis;
    default:
        return (c >= 0x2000 && c <= 0x200A) ? u' ' : c;
    }
}

// Appends into a preallocated buffer; only the ellipsis makes text longer.
class Writer
{
public:
    explicit Writer(qsizetype capacity) { m_buf.resize(capacity); m_data = m_buf.data(); }
    void put(char16_t c) { m_data[m_pos++] = QChar(c); }
    void putN(char16_t c, qsizetype n)
    {
        for (qsizetype i = 0; i < n; ++i)
            m_data[m_pos++] = QChar(c);
    }
    void reserveMore(qsizetype n)
    {
        if (m_pos + n <= m_buf.size())
            return;
        m_buf.resize(m_buf.size() + std::max<qsizetype>(m_buf.size() / 2, n));
        m_data = m_buf.data();
    }
    QChar *data() { return m_data; }
    qsizetype pos() const { return m_pos; }
    QString take(qsizetype length)
    {
        m_buf.truncate(length);
        return std::move(m_buf);
    }

private:
    QString m_buf;
    QChar *m_data = nullptr;
    qsizetype m_pos = 0;
};

// Steps 1 to 10, and for the document variant also 11 to 13, in one pass.
// Line feeds are counted as runs (zero-width units inside a run vanish first,
// as step 1 runs before the line-break steps) and written when the run ends.
void firstPass(const QString &input, NormalizationVariant variant, Writer &out)
{
    const char16_t *s = reinterpret_cast<const char16_t *>(input.constData());
    const qsizetype n = input.size();
    qsizetype lfRun = 0;
    bool afterCr = false; // the last kept unit was a CR, so a following LF pairs with it

    auto flushRun = [&] {
        if (lfRun == 0)
            return;
        if (variant == NormalizationVariant::Editor) {
            out.putN(u'\n', std::min<qsizetype>(lfRun, 2));
        } else {
            // Paragraphs are cut at LF pairs from the left; an odd LF left
            // over starts the next paragraph and becomes a space there.
            out.putN(u'\n', lfRun & ~qsizetype(1));
            if (lfRun & 1)
                out.put(u' ');
        }
        lfRun = 0;
    };

    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = s[i];
        if (c == u'\n') {
            if (afterCr)
                afterCr = false;
            else
                ++lfRun;
            continue;
        }
        if (c == u'\r') {
            ++lfRun;
            afterCr = true;
            continue;
        }
        if (c >= 0x80) {
            c = mapUnit(c);
            if (c == kDrop)
                continue; // removed before the line-break steps: CR and LF around it still pair
        }
        afterCr = false;
        flushRun();
        if (c == kEllipsis) {
            // Room for the dots and for one unit of every input unit still to come.
            out.reserveMore(3 + (n - i - 1));
            out.putN(u'.', 3);
        } else {
            out.put(c);
        }
    }
    flushRun();
}

// Steps 11 to 13 of the editor variant, in place: the first pass left runs
// of one or two LFs, and each run of two separates paragraphs.
qsizetype editorParagraphs(QChar *buf, qsizetype n)
{
    const char16_t *s = reinterpret_cast<const char16_t *>(buf);
    char16_t *w = reinterpret_cast<char16_t *>(buf);
    qsizetype out = 0;
    qsizetype p = 0;
    while (true) {
        qsizetype pe = p; // paragraph end: the next LF LF, or the text's end
        while (pe < n && !(s[pe] == u'\n' && pe + 1 < n && s[pe + 1] == u'\n'))
            ++pe;

        qsizetype a = p, b = pe;
        while (a < b && isTrimSpace(s[a]))
            ++a;
        while (b > a && isTrimSpace(s[b - 1]))
            --b;

        bool firstLine = true;
        for (qsizetype ls = a; ls <= b;) {
            qsizetype le = ls;
            while (le < b && s[le] != u'\n')
                ++le;
            qsizetype x = ls, y = le;
            while (x < y && isTrimSpace(s[x]))
                ++x;
            while (y > x && isTrimSpace(s[y - 1]))
                --y;
            if (!firstLine)
                w[out++] = u' ';
            firstLine = false;
            for (qsizetype k = x; k < y; ++k)
                w[out++] = s[k];
            ls = le + 1;
        }

        if (pe >= n)
            break;
        w[out++] = u'\n';
        w[out++] = u'\n';
        p = pe + 2;
    }
    return out;
}

} // namespace

QString normalizeText(const QString &input, NormalizationVariant variant)
{
    if (input.isEmpty())
        return QString();
    Writer out(input.size());
    firstPass(input, variant, out);
    qsizetype length = out.pos();
    if (variant == NormalizationVariant::Editor)
        length = editorParagraphs(out.data(), length);
    return out.take(length);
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
