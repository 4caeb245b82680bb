// Both cleaning variants against the behaviour table, plus properties that
// catch faults a table misses: idempotence and surrogate safety on random text.

#include "pages/home_page.h"
#include "services/docx_extractor.h"
#include "services/text_normalization.h"

#include <QRandomGenerator>
#include <QTest>

using tavrik::NormalizationVariant;

namespace {

// The table's notation: blank-separated items; LF, CR, SP, TAB and U+XXXX
// name single units, anything else stands for itself.
QString t(const char *notation)
{
    QString out;
    const QStringList items = QString::fromUtf8(notation).split(u' ', Qt::SkipEmptyParts);
    for (const QString &item : items) {
        if (item == u"LF")
            out += u'\n';
        else if (item == u"CR")
            out += u'\r';
        else if (item == u"SP")
            out += u' ';
        else if (item == u"TAB")
            out += u'\t';
        else if (item.startsWith(u"U+") && item.size() == 6)
            out += QChar(char16_t(item.mid(2).toUShort(nullptr, 16)));
        else
            out += item;
    }
    return out;
}

QString visible(const QString &s)
{
    QString out;
    for (QChar c : s)
        out += (c.unicode() < 0x20 || c.unicode() > 0x7e) ? QStringLiteral("<%1>").arg(c.unicode(), 4, 16, QLatin1Char('0')) : QString(c);
    return out;
}

} // namespace

class TestTextNormalization : public QObject
{
    Q_OBJECT

private slots:
    void bothVariants_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("document");

        auto row = [](const char *name, const char *in, const char *ed, const char *doc) {
            QTest::newRow(name) << t(in) << t(ed) << t(doc);
        };
        row("empty", "", "", "");
        row("zero-width alone", "U+200B", "", "");
        row("all zero-width", "U+200B U+200C U+200D U+FEFF", "", "");
        row("bom", "U+FEFF Hello", "Hello", "Hello");
        row("3 LF", "a LF LF LF b", "a LF LF b", "a LF LF SP b");
        row("4 LF", "a LF LF LF LF b", "a LF LF b", "a LF LF LF LF b");
        row("5 LF", "a LF LF LF LF LF b", "a LF LF b", "a LF LF LF LF SP b");
        row("6 LF", "a LF LF LF LF LF LF b", "a LF LF b", "a LF LF LF LF LF LF b");
        row("3 CRLF", "a CR LF CR LF CR LF b", "a LF LF b", "a LF LF SP b");
        row("line of spaces", "a LF SP SP SP LF b", "a SP SP b", "a SP SP SP SP SP b");
        row("paragraph of spaces", "a LF LF SP SP SP LF LF b", "a LF LF LF LF b",
            "a LF LF SP SP SP LF LF b");
        row("crlf lines", "line SP one CR LF line SP two CR LF CR LF next",
            "line SP one SP line SP two LF LF next", "line SP one SP line SP two LF LF next");
        row("CR CR", "a CR CR b", "a LF LF b", "a LF LF b");
        row("CR CR LF", "a CR CR LF b", "a LF LF b", "a LF LF b");
        row("CR zw LF", "CR U+200B LF", "", "SP");
        row("LF zw LF", "a LF U+200B LF b", "a LF LF b", "a LF LF b");
        row("LF alone", "LF", "", "SP");
        row("LF LF alone", "LF LF", "LF LF", "LF LF");
        row("trailing LF", "Hello LF", "Hello", "Hello SP");
        row("trailing 2 LF", "Hello LF LF", "Hello LF LF", "Hello LF LF");
        row("trailing 3 LF", "Hello LF LF LF", "Hello LF LF", "Hello LF LF SP");
        row("leading 3 LF", "LF LF LF Hello", "LF LF Hello", "LF LF SP Hello");
        row("wrapped paragraphs", "one LF two LF LF three LF four LF",
            "one SP two LF LF three SP four", "one SP two LF LF three SP four SP");
        row("indents", "SP SP a LF SP SP b SP SP LF LF SP SP c", "a SP b LF LF c",
            "SP SP a SP SP SP b SP SP LF LF SP SP c");
        row("space before LF", "a SP LF b", "a SP b", "a SP SP b");
        row("tabs", "TAB SP a SP TAB LF TAB b", "a SP b", "TAB SP a SP TAB SP TAB b");
        row("exotic spaces", "a U+00A0 b U+2003 c U+3000 d", "a SP b SP c SP d", "a SP b SP c SP d");
        row("two em spaces", "a U+2003 U+2003 b", "a SP SP b", "a SP SP b");
        row("ideographic indent", "U+3000 Indented", "Indented", "SP Indented");
        row("NEL ends", "U+0085 a U+0085", "a", "U+0085 a U+0085");
        row("ogham ends", "U+1680 a U+1680", "a", "U+1680 a U+1680");
        row("line separator inside", "a U+2028 b", "a U+2028 b", "a U+2028 b");
        row("ogham inside", "a U+1680 b", "a U+1680 b", "a U+1680 b");
        row("soft hyphen, word joiner", "a U+00AD b U+2060 c", "a U+00AD b U+2060 c",
            "a U+00AD b U+2060 c");
        row("typography",
            "U+201C Smart U+201D SP U+2018 quotes U+2019 SP U+2013 SP U+2014 SP U+2026 SP U+2022 SP item",
            "\" Smart \" SP ' quotes ' SP - SP - SP ... SP * SP item",
            "\" Smart \" SP ' quotes ' SP - SP - SP ... SP * SP item");
        row("dashes", "U+2011 U+2012 U+2013 U+2014 U+2015 U+2212", "------", "------");
        row("bullets", "U+2043 U+2219 U+25E6 U+2023", "****", "****");
        row("look-alikes", "x U+2010 y U+201E z", "x U+2010 y U+201E z", "x U+2010 y U+201E z");
        row("all spaces", "U+2000 U+2001 U+2002 U+2004 U+2005 U+2006 U+2007 U+2008 U+2009 U+200A U+202F U+205F x",
            "x", "SP SP SP SP SP SP SP SP SP SP SP SP x");
        row("surrogates kept", "U+D83D U+DE00 U+200B U+DC00 a U+D800", "U+D83D U+DE00 U+DC00 a U+D800",
            "U+D83D U+DE00 U+DC00 a U+D800");
    }

    void bothVariants()
    {
        QFETCH(QString, input);
        QFETCH(QString, editor);
        QFETCH(QString, document);
        HomePageState state;
        QCOMPARE(visible(state._cleanLocalText(input)), visible(editor));
        QCOMPARE(visible(cleanText(input)), visible(document));
    }

    void editorVariantSettlesOnSecondPass()
    {
        HomePageState state;
        const QString once = state._cleanLocalText(t("a LF LF SP SP SP LF LF b"));
        QCOMPARE(visible(state._cleanLocalText(once)), visible(t("a LF LF b")));
    }

    void emptyInputWritesNothing()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QVERIFY(cleanText(QString()).isEmpty());
        HomePageState state;
        QVERIFY(state._cleanLocalText(QString()).isEmpty());
    }

    // Random texts drawn from the characters that matter: the document
    // variant is idempotent, and no surrogate is ever lost, split or moved
    // out of order in either variant.
    void randomTextProperties()
    {
        static const char16_t alphabet[] = {
            u'a', u'b', u' ', u'\t', u'\n', u'\n', u'\r', 0x200B, 0xFEFF, 0x00A0, 0x2003, 0x2013,
            0x201C, 0x2019, 0x2022, 0x2026, 0x0085, 0x2028, 0x3000, 0xD83D, 0xDE00, 0xDC00, 0xD800,
        };
        HomePageState state;
        QRandomGenerator rng(20261215);
        for (int round = 0; round < 3000; ++round) {
            QString s;
            const int length = int(rng.bounded(40));
            for (int i = 0; i < length; ++i)
                s += QChar(alphabet[rng.bounded(int(std::size(alphabet)))]);

            const QString doc = cleanText(s);
            QCOMPARE(visible(cleanText(doc)), visible(doc));

            auto surrogates = [](const QString &x) {
                QString out;
                for (QChar c : x)
                    if (c.isSurrogate())
                        out += c;
                return out;
            };
            QCOMPARE(visible(surrogates(doc)), visible(surrogates(s)));
            QCOMPARE(visible(surrogates(state._cleanLocalText(s))), visible(surrogates(s)));
        }
    }

    void growingOutputOnLargeInput()
    {
        // A whole book at once; the ellipsis is the one step that makes text longer,
        // so the output outgrows its first buffer.
        const QString unit = t("Chapter U+2026 one LF wrapped U+201C line U+201D CR LF LF LF next");
        const QString big = unit.repeated(200000);
        const QString out = cleanText(big);
        QCOMPARE(cleanText(unit), QStringLiteral("Chapter...one wrapped\"line\"\n\n next"));
        QVERIFY(out == cleanText(unit).repeated(200000));
    }
};

QTEST_MAIN(TestTextNormalization)
#include "test_text_normalization.moc"
