/*
 * Drives a cost line with key presses and button clicks and compares the field with the cost book
 * behind it. A committed amount goes through CostRadarStore into the book, filed under project
 * path and item id, and comes back to the field as formatted text. The tests build their store in
 * a CostLineRig, declared before the line so that it outlives the widget using it. One test makes
 * the book file impossible to write, to see what the line keeps when saving fails.
 */
#include "Tavrin/Projects/Views/CostLine.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/Projects/CostRadarStore.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FakeDesktopOpener.h"
#include "tests/support/store/StoreFixture.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Serves only as the project's key in the book; no test creates this folder.
const QString costLinePath = QStringLiteral("/work/projects/old");

// A link passed for a domain is dropped, which is why the domain's line is expected to hide its
// page button. The ids are fixed, so two items of the same kind share one booking.
CostItem costLineItem(CostItem::Kind kind, std::optional<QString> link = std::nullopt)
{
    if (kind == CostItem::Kind::Domain)
        return {QStringLiteral("Domain·old.com"), kind,         QStringLiteral("Domain"),
                QStringLiteral("old.com"),        std::nullopt, {}};
    return {QStringLiteral("Supabase·abc"),
            kind,
            QStringLiteral("Supabase"),
            QStringLiteral("Project abc"),
            std::move(link),
            {}};
}

// Types into the field and commits it with Return.
void commitTyped(CostLine& line, const QString& text)
{
    // Clearing first makes the text replace the old amount. With an empty text no further key is
    // sent, so Return commits an empty field, which removes the booking.
    line.amountField()->selectAll();
    QTest::keyClick(line.amountField(), Qt::Key_Backspace);
    QTest::keyClicks(line.amountField(), text);
    QTest::keyClick(line.amountField(), Qt::Key_Return);
}

// Members are destroyed in reverse order, so the cost store goes before the fixture's store and
// the folder it works with. Pass a book path only to move the file out of the temporary folder, as
// the failing write does.
struct CostLineRig {
    StoreFixture fixture;
    QTemporaryDir dir;
    std::unique_ptr<CostRadarStore> costs;

    explicit CostLineRig(QString bookPath = {})
    {
        costs = std::make_unique<CostRadarStore>(
            fixture.store(), bookPath.isEmpty() ? dir.path() + QStringLiteral("/costs.json") : bookPath);
    }
    // No value means nothing is booked, while 0.0 is a real booking that says the item is free.
    // The tests rely on that difference.
    std::optional<double> booked(const CostItem& item) const { return costs->costBook().amount(costLinePath, item.id); }
};

} // namespace

class CostLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void domainWithoutBooking()
    {
        CostLineRig rig;
        CostLine line(*rig.costs, costLinePath, costLineItem(CostItem::Kind::Domain));
        // isVisible is false for the children of a window that was never shown, so the button
        // checks need this call.
        line.show();
        QCOMPARE(line.label()->text(), QStringLiteral("Domain: old.com"));
        // The domain's estimate appears only as a placeholder. The field itself stays empty, so
        // the estimate cannot be mistaken for a booked amount.
        QCOMPARE(line.amountField()->placeholderText(), QStringLiteral("≈ €1"));
        QCOMPARE(line.amountField()->text(), QString());
        QVERIFY(line.freeButton()->isVisible());
        QVERIFY(line.pageButton()->isHidden());
    }

    void bookingFollowsTheField()
    {
        CostLineRig rig;
        const CostItem item = costLineItem(CostItem::Kind::Service,
                                           QStringLiteral("https://supabase.com/dashboard/project/abc"));
        auto desktop = std::make_shared<test::FakeDesktopOpener>();
        // The fake records the address it is asked to open, so clicking the page button starts no
        // browser.
        rig.fixture.store().setDesktop(desktop);
        CostLine line(*rig.costs, costLinePath, item);
        line.show();
        // A service has no estimate to offer, unlike a domain, so its placeholder is a question
        // mark.
        QCOMPARE(line.amountField()->placeholderText(), QStringLiteral("?"));
        QVERIFY(line.pageButton()->isVisible());

        commitTyped(line, QStringLiteral("12.5"));
        QCOMPARE(rig.booked(item), std::optional(12.5));
        QCOMPARE(line.amountField()->text(), QStringLiteral("12.5"));
        QVERIFY(line.freeButton()->isVisible());

        line.freeButton()->click();
        QCOMPARE(rig.booked(item), std::optional(0.0));
        // The item is already booked as free, so the button has nothing left to offer and
        // disappears.
        QVERIFY(!line.freeButton()->isVisible());
        QCOMPARE(line.amountField()->text(), QStringLiteral("0"));

        commitTyped(line, QStringLiteral("1234"));
        // Only the display has the thousands separator; the book holds the plain number 1234.
        QCOMPARE(line.amountField()->text(), QStringLiteral("1,234"));
        commitTyped(line, QStringLiteral("ten")); // not a number: nothing booked
        QCOMPARE(rig.booked(item), std::optional(1234.0));
        QCOMPARE(line.amountField()->text(), QStringLiteral("1,234"));
        // A negative amount is not refused like "ten" but booked as 0.
        commitTyped(line, QStringLiteral("-4"));
        QCOMPARE(rig.booked(item), std::optional(0.0));

        commitTyped(line, QString()); // cleared: the project's last amount, so its entry goes
        QVERIFY(rig.costs->costBook().amounts.isEmpty());
        QCOMPARE(line.amountField()->text(), QString());

        line.pageButton()->click();
        QCOMPARE(desktop->asked(), QStringList{u"address "_qs + QUrl(*item.link).toString()});
    }

    // Another view's booking shows in the line.
    void followsTheBook()
    {
        CostLineRig rig;
        const CostItem item = costLineItem(CostItem::Kind::Domain);
        CostLine line(*rig.costs, costLinePath, item);
        // Books through the store, past the line, so the new text can only come from the line
        // following the book.
        QVERIFY(rig.costs->setCost(3.456, costLinePath, item.id));
        // Rounding is for display only: the field shows 3.46 while the book keeps 3.456.
        QCOMPARE(line.amountField()->text(), QStringLiteral("3.46"));
        QCOMPARE(rig.booked(item), std::optional(3.456));
    }

    // A book file that cannot be written: the typed amount stays, marked, and nothing is booked.
    void failedWriteStaysUnsaved()
    {
        QTemporaryDir dir;
        // A regular file named "blocked" stands where the book's folder would be, so costs.json
        // cannot be created beneath it.
        writeFile(dir.path() + QStringLiteral("/blocked"), "a file in the folder's place");
        CostLineRig rig(dir.path() + QStringLiteral("/blocked/costs.json"));
        const CostItem item = costLineItem(CostItem::Kind::Service);
        CostLine line(*rig.costs, costLinePath, item);
        line.show();
        commitTyped(line, QStringLiteral("9"));
        QVERIFY(line.unsaved());
        QCOMPARE(line.amountField()->text(), QStringLiteral("9"));
        QCOMPARE(rig.booked(item), std::nullopt);
        QVERIFY(rig.fixture.store().state().statusLine().contains(QStringLiteral("not saved")));
        // The free button meets the same failing write: the line stays unsaved, and the book gets
        // no entry, not even 0.
        line.freeButton()->click();
        QVERIFY(line.unsaved());
        QCOMPARE(rig.booked(item), std::nullopt);
    }

    void screens()
    {
        CostLineRig rig;
        QWidget page;
        // The page owns the lines added to this layout. It is declared after the rig, so they are
        // destroyed while the cost store still exists.
        auto* column = new QVBoxLayout(&page);
        const CostItem service = costLineItem(CostItem::Kind::Service,
                                              QStringLiteral("https://supabase.com/dashboard"));
        const CostItem domain = costLineItem(CostItem::Kind::Domain);
        QVERIFY(rig.costs->setCost(20, costLinePath, service.id));
        column->addWidget(new CostLine(*rig.costs, costLinePath, service));
        column->addWidget(new CostLine(*rig.costs, costLinePath, domain));
        // With no booking and long names, this line shows the unknown amount and puts the narrow
        // width to the test, next to a booked service and an estimated domain.
        CostItem longer{QStringLiteral("Cloudflare·marketing-site-production"),
                        CostItem::Kind::Service,
                        QStringLiteral("Cloudflare"),
                        QStringLiteral("Worker/Pages “marketing-site-production”"),
                        QStringLiteral("https://dash.cloudflare.com/"),
                        {}};
        column->addWidget(new CostLine(*rig.costs, costLinePath, longer));
        page.show();
        // Only the existence of the pictures is checked; how the lines look is left to whoever
        // views them.
        QVERIFY(!screenshot(page, QStringLiteral("CostLine-wide"), QSize(720, 0)).isNull());
        QVERIFY(!screenshot(page, QStringLiteral("CostLine-narrow"), QSize(420, 0)).isNull());
    }
};

TAVRIN_TEST(CostLineTest)
#include "CostLineTest.moc"
