/*
 * Checks the texts a cost line shows and the way back from typed text to an amount. Both
 * directions use the same number format, with a comma between thousands and a dot before decimals,
 * so "1,234" and 1234 turn into each other. parse has two ways to be empty: no result for text it
 * cannot read, and a result without an amount for a cleared field.
 */
#include "Tavrin/Projects/CostLineTexts.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// Only the kind and the link vary, because the placeholder depends on the one and the page address
// on the other.
CostItem lineItem(CostItem::Kind kind, std::optional<QString> link = std::nullopt)
{
    return {QStringLiteral("key"), kind, QStringLiteral("Supabase"), QStringLiteral("Project abc"),
            std::move(link),       {}};
}

} // namespace

class CostLineTextsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shown()
    {
        QCOMPARE(CostLineTexts::label(lineItem(CostItem::Kind::Service)), QStringLiteral("Supabase: Project abc"));
        // A domain suggests its estimate; for a service nothing is known, hence the question mark.
        QCOMPARE(CostLineTexts::placeholder(lineItem(CostItem::Kind::Domain)), QStringLiteral("≈ €1"));
        QCOMPARE(CostLineTexts::placeholder(lineItem(CostItem::Kind::Service)), QStringLiteral("?"));
    }

    void amountText_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("half") << 12.5 << "12.5";
        QTest::newRow("grouped") << 1234.0 << "1,234";
        // Rounded, not cut off: 3.456 gives 3.46. Trailing zeros are left out, so 12.5 stays
        // "12.5".
        QTest::newRow("three decimals show two") << 3.456 << "3.46";
        QTest::newRow("cents") << 1234.05 << "1,234.05";
    }
    void amountText()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(CostLineTexts::amountText(amount), text);
        // No amount gives an empty text, which keeps it apart from a known 0, shown as "0".
        QCOMPARE(CostLineTexts::amountText(std::nullopt), QString());
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("amount"); // -1: none
        // Spaces alone count as empty: valid, but without an amount. The test shows that as -1, so
        // no row can use -1 as a real amount.
        QTest::newRow("empty clears") << "  " << true << -1.0;
        QTest::newRow("decimal") << "12.5" << true << 12.5;
        QTest::newRow("grouped") << "1,234" << true << 1234.0;
        QTest::newRow("negative is passed on") << "-3" << true << -3.0;
        QTest::newRow("words") << "ten" << false << 0.0;
        // The comma only separates thousands, so "12,5" is refused and not read as 125.
        QTest::newRow("decimal comma") << "12,5" << false << 0.0;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, amount);
        const auto typed = CostLineTexts::parse(text);
        QCOMPARE(typed.has_value(), valid);
        // Rows that are not valid have no amount to compare; their 0.0 is just a filler.
        if (typed)
            QCOMPARE(typed->amount.value_or(-1.0), amount);
    }

    void freeAndPage()
    {
        // Free is offered while the amount is unknown or above zero, and no longer once it is 0.
        QVERIFY(CostLineTexts::offersFree(std::nullopt));
        QVERIFY(CostLineTexts::offersFree(12.5));
        QVERIFY(!CostLineTexts::offersFree(0.0));
        QVERIFY(!CostLineTexts::pageUrl(lineItem(CostItem::Kind::Service)));
        // A link that is no web address is treated like a missing one.
        QVERIFY(!CostLineTexts::pageUrl(lineItem(CostItem::Kind::Service, QStringLiteral("not a url"))));
        QCOMPARE(CostLineTexts::pageUrl(lineItem(CostItem::Kind::Service, QStringLiteral("https://fly.io/apps/a"))),
                 std::optional(QUrl(QStringLiteral("https://fly.io/apps/a"))));
    }
};

TAVRIN_TEST(CostLineTextsTest)
#include "CostLineTextsTest.moc"
