// Both cleaning variants on 1, 10 and 50 million UTF-16 units of realistic
// text, side by side with a plain build of the same steps from
// QRegularExpression replacements and splits.

#include "bench_common.h"
#include "services/text_normalization.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

using tavrik::NormalizationVariant;

namespace {

// Prose as people paste it: curly quotes, dashes, bullets, an ellipsis,
// no-break spaces, CR LF line ends, wrapped lines, blank lines, emoji.
QString makeText(qsizetype units)
{
    // The word pool mixes plain ASCII words with ones carrying curly quotes, dashes, an ellipsis,
    // a no-break space, accents and an emoji, so every cleaning rule finds matches throughout the
    // text.
    static const QStringList words = {
        QStringLiteral("the"), QStringLiteral("quick"), QStringLiteral("report"), QStringLiteral("typed"),
        QStringLiteral("committee"), QStringLiteral("said"), QStringLiteral("that"), QStringLiteral("an"),
        QStringLiteral("unusually"), QStringLiteral("long"), QStringLiteral("sentence"), QStringLiteral("was"),
        QString::fromUtf8("\u201cfine\u201d"), QString::fromUtf8("it\u2019s"), QString::fromUtf8("\u2014"),
        QString::fromUtf8("1990\u20132000"), QString::fromUtf8("wait\u2026"), QString::fromUtf8("caf\u00e9"),
        QString::fromUtf8("10\u00a0km"), QString::fromUtf8("\U0001F600"), QString::fromUtf8("na\u00efve"),
    };
    // With a fixed seed, every call with the same size yields the same text, so each variant and
    // each timed run sees identical input.
    QRandomGenerator rng(42);
    QString s;
    // The loop appends whole paragraphs and only cuts back at the end, so the reserve leaves room
    // past units.
    s.reserve(units + 200);
    while (s.size() < units) {
        if (rng.bounded(8) == 0)
            s += QString::fromUtf8("\u2022 ");
        // Each paragraph has 1 to 5 lines of 6 to 13 words, since bounded(n) returns 0 to n-1;
        // about one paragraph in eight opens with a bullet.
        const int lines = 1 + int(rng.bounded(5));
        for (int l = 0; l < lines; ++l) {
            const int n = 6 + int(rng.bounded(8));
            for (int w = 0; w < n; ++w) {
                s += words[rng.bounded(int(words.size()))];
                s += w + 1 < n ? u' ' : u'.';
            }
            s += QStringLiteral("\r\n");
        }
        // Each line already ends in CR LF, so this adds one blank line; one paragraph in six gets
        // two, leaving three CR LF in a row, the run the editor variant collapses.
        s += rng.bounded(6) == 0 ? QStringLiteral("\r\n\r\n") : QStringLiteral("\r\n");
    }
    // Truncating can cut inside a CR LF or an emoji's surrogate pair; both cleaners get the same
    // text, so the comparison still holds.
    s.truncate(units);
    return s;
}

// The same steps written the obvious way.
QString regexClean(QString s, NormalizationVariant variant)
{
    static const QRegularExpression zeroWidth(QStringLiteral("[\\x{200B}\\x{200C}\\x{200D}\\x{FEFF}]"));
    static const QRegularExpression spaces(QStringLiteral("[\\x{00A0}\\x{2000}-\\x{200A}\\x{202F}\\x{205F}\\x{3000}]"));
    static const QRegularExpression dashes(QStringLiteral("[\\x{2011}\\x{2012}-\\x{2015}\\x{2212}]"));
    static const QRegularExpression dquotes(QStringLiteral("[\\x{201C}\\x{201D}]"));
    static const QRegularExpression squotes(QStringLiteral("[\\x{2018}\\x{2019}]"));
    static const QRegularExpression bullets(QStringLiteral("[\\x{2022}\\x{2023}\\x{25E6}\\x{2043}\\x{2219}]"));
    static const QRegularExpression ellipsis(QStringLiteral("[\\x{2026}]"));
    static const QRegularExpression blankRuns(QStringLiteral("\\n{3,}"));
    if (s.isEmpty())
        return s;
    s.replace(zeroWidth, QString());
    s.replace(spaces, QStringLiteral(" "));
    s.replace(dashes, QStringLiteral("-"));
    s.replace(dquotes, QStringLiteral("\""));
    s.replace(squotes, QStringLiteral("'"));
    s.replace(bullets, QStringLiteral("*"));
    s.replace(ellipsis, QStringLiteral("..."));
    // CR LF must become one LF before lone CRs turn into LF; in the other order each CR LF would
    // give two newlines, a false paragraph break.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    const bool editor = variant == NormalizationVariant::Editor;
    if (editor)
        s.replace(blankRuns, QStringLiteral("\n\n"));
    // Splitting on blank lines and joining each paragraph's lines with spaces unwraps wrapped
    // lines. Without the editor's collapse, "a\n\n\nb" splits into "a" and "\nb", which rejoins as
    // "a\n\n b".
    QStringList paragraphs = s.split(QStringLiteral("\n\n"));
    for (QString &p : paragraphs) {
        // trimmed() strips exactly the trimming set once U+FEFF is gone.
        QStringList lines = (editor ? p.trimmed() : p).split(u'\n');
        if (editor)
            for (QString &l : lines)
                l = l.trimmed();
        p = lines.join(u' ');
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}

} // namespace

int main()
{
    // Sizes run in ascending order, so the 1 M run, the per-unit baseline, is measured first for
    // each variant.
    const qsizetype sizes[] = { 1'000'000, 10'000'000, 50'000'000 };
    double perUnitAt1M = 0;
    for (auto variant : { NormalizationVariant::Editor, NormalizationVariant::Document }) {
        const char *name = variant == NormalizationVariant::Editor ? "editor" : "document";
        for (qsizetype size : sizes) {
            const QString text = makeText(size);
            QString fast, slow;
            // Seven timed runs at 1 M and 10 M, three at 50 M; the regex build gets three, or one
            // at 50 M, where the median is that single run.
            const int runs = size >= 50'000'000 ? 3 : 7;
            const double fastMs = bench::timeMs(runs, [&] { fast = tavrik::normalizeText(text, variant); });
            const double slowMs = bench::timeMs(size >= 50'000'000 ? 1 : 3, [&] { slow = regexClean(text, variant); });
            // The regex build is the reference: any difference in output ends the benchmark with
            // exit code 1 before any row for that size is printed.
            if (fast != slow) {
                std::fprintf(stderr, "outputs differ (%s, %lld units)\n", name, (long long)size);
                return 1;
            }
            // Milliseconds to million units per second: 10,000,000 units in 40 ms gives 10e6 / 40
            // / 1000 = 250.
            const double mups = double(size) / fastMs / 1000.0;
            const QString sizeText = QStringLiteral("%1 M units").arg(size / 1'000'000);
            // Reset at the start of each variant, so growth at 1 M is exactly 1.
            if (size == 1'000'000)
                perUnitAt1M = fastMs / double(size);
            // Per-unit time against 1 M: a 10 M run taking eleven times the 1 M run's time gives
            // 1.10, under the 1.5 limit.
            const double growth = (fastMs / double(size)) / perUnitAt1M;
            // Only the 10 M row has a throughput goal; at other sizes the verdict is always met.
            bench::row(QStringLiteral("Normalisation, %1 variant, %2: throughput").arg(name, sizeText),
                       QStringLiteral("%1 M units/s (%2 ms)").arg(mups, 0, 'f', 0).arg(fastMs, 0, 'f', 1),
                       size == 10'000'000 ? QStringLiteral(">= 200 M units/s") : QStringLiteral("-"),
                       size != 10'000'000 || mups >= 200);
            bench::row(QStringLiteral("Normalisation, %1 variant, %2: time per unit vs 1 M").arg(name, sizeText),
                       QStringLiteral("%1x").arg(growth, 0, 'f', 2), QStringLiteral("linear (about 1x)"),
                       growth < 1.5);
            bench::row(QStringLiteral("Normalisation, %1 variant, %2: vs QRegularExpression build").arg(name, sizeText),
                       QStringLiteral("%1x faster (%2 ms)").arg(slowMs / fastMs, 0, 'f', 1).arg(slowMs, 0, 'f', 0),
                       QStringLiteral(">= 10x"), slowMs / fastMs >= 10);
        }
    }
    return 0;
}
