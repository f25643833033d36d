/*
 * Checks that quoted Markdown loses its links and images but keeps their words and its emphasis.
 * Each row of the table is tried twice: on the HTML that withoutLinks returns, and on the label
 * inside a finished Quotation.
 */
#include "Tavrin/DesignKit/Quotation.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// What an agent wrote, quoted: its Markdown drawn, but no link to click and no image to load.
class QuotationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linksAndImagesKeepOnlyTheirWords_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("words"); // what the quotation reads as
        QTest::addColumn<bool>("bold");
        QTest::newRow("inline link") << u"See [the log](https://x.test/a) now"_qs << u"See the log now"_qs << false;
        // An autolink's words are its address, so the address stays readable while the href goes.
        QTest::newRow("autolink") << u"At <https://example.com/x>"_qs << u"At https://example.com/x"_qs << false;
        QTest::newRow("image") << u"A ![chart](file:///tmp/c.png) here"_qs << u"A chart here"_qs << false;
        QTest::newRow("emphasis stays") << u"**atlas** waits"_qs << u"atlas waits"_qs << true;
        // The list markers and the blank line are not read out: three lines remain, one for the
        // paragraph and one for each item.
        QTest::newRow("a list") << u"Done:\n\n- tests\n- deploy"_qs << u"Done:\ntests\ndeploy"_qs << false;
    }
    void linksAndImagesKeepOnlyTheirWords()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, words);
        QFETCH(bool, bold);
        const QString html = Quotation::withoutLinks(markdown);
        QVERIFY2(!html.contains(u"href"_qs), qPrintable(html));
        QVERIFY2(!html.contains(u"<img"_qs), qPrintable(html));
        // Bold is recognised by the exact style text Qt writes into its HTML, so the comparison
        // depends on that spelling.
        QCOMPARE(html.contains(u"font-weight:700"_qs), bold);
        Quotation quotation(markdown);
        // The label is found by its object name; renaming it in the widget breaks this lookup.
        const auto* label = quotation.findChild<KitLabel*>(u"quotation"_qs);
        QVERIFY(label);
        QCOMPARE(label->accessibleName(), words);
        QCOMPARE(label->textFormat(), Qt::RichText);
    }
};

TAVRIN_TEST(QuotationTest)

#include "QuotationTest.moc"
