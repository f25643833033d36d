/*
 * Feeds pairs of input and expected text to text::foldCaseAndDiacritics: letters lose their case
 * and accents, while digits, punctuation and emoji come out unchanged.
 */
#include "common/TextFolding.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

class TextFoldingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void folds_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("folded");
        QTest::newRow("mixed case") << "ReadMe PRD"
                                    << "readme prd";
        QTest::newRow("umlauts") << "Ärger über Öl"
                                 << "arger uber ol";
        QTest::newRow("accents") << "Café Crème Niño"
                                 << "cafe creme nino";
        // The first accented letter is e followed by a combining accent, the second a single
        // character; both have to become a plain e.
        QTest::newRow("decomposed input") << QString::fromUtf8("e\xCC\x81t\xC3\xA9") << "ete";
        QTest::newRow("digits and punctuation") << "v2.0, ok: 100%"
                                                << "v2.0, ok: 100%";
        // Unicode classes the variation selector as a mark, like a combining accent, so folding
        // that dropped every mark would change this emoji. The keycap row below relies on the same
        // distinction.
        QTest::newRow("emoji with selector") << QString::fromUtf8("I \xE2\x9D\xA4\xEF\xB8\x8F Apps")
                                             << QString::fromUtf8("i \xE2\x9D\xA4\xEF\xB8\x8F apps");
        QTest::newRow("emoji sequence")
            << QString::fromUtf8("\xF0\x9F\x91\xA9\xF0\x9F\x8F\xBD\xE2\x80\x8D\xF0\x9F\x92\xBB Dev")
            << QString::fromUtf8("\xF0\x9F\x91\xA9\xF0\x9F\x8F\xBD\xE2\x80\x8D\xF0\x9F\x92\xBB dev");
        QTest::newRow("keycap") << QString::fromUtf8("1\xEF\xB8\x8F\xE2\x83\xA3")
                                << QString::fromUtf8("1\xEF\xB8\x8F\xE2\x83\xA3");
        QTest::newRow("greek") << "ΆΛΦΑ"
                               << "αλφα";
    }
    void folds()
    {
        QFETCH(QString, input);
        QFETCH(QString, folded);
        QCOMPARE(text::foldCaseAndDiacritics(input), folded);
    }
};

TAVRIN_TEST(TextFoldingTest)
#include "TextFoldingTest.moc"
