/*
 * Checks how projects, a cost book and a lookup for marks become the rows of the costs list.
 * Everything is built from plain values, so no store, window or scan is involved. The helpers
 * derive ids and paths from names, and the data rows use those same ids to book amounts. A row's
 * title, subtitle and figure are joined into one text and compared together, and the note about
 * amounts is expected as the last row.
 */
#include "Tavrin/Projects/Views/CostListRows.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "tests/Tavrin/Projects/CostMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

const QString amountsNote = QStringLiteral("Only your account knows the amounts — enter them once on the project page, "
                                           "“?” means unknown. Tavrin deletes nothing in the cloud.");

// The id joins provider and detail, and the book files amounts under it: the service "Supabase"
// with "db" is booked as "Supabase·db".
CostItem costService(const QString& provider, const QString& detail, QStringList sharedWith = {})
{
    return {provider + u"·" + detail, CostItem::Kind::Service, provider, detail, std::nullopt, std::move(sharedWith)};
}

CostItem costDomain(const QString& domain)
{
    return {u"Domain·"_qs + domain, CostItem::Kind::Domain, u"Domain"_qs, domain, std::nullopt, {}};
}

CostProject costProject(const QString& name, std::vector<CostItem> items, const QString& state = u"Stop"_qs)
{
    // The id is computed from the name, so a name gives the same project id on every run. The
    // path, "/w/" plus the name, is the project's key in the book.
    return {QUuid::createUuidV5(QUuid(), name), name, u"/w/"_qs + name, state, std::move(items)};
}

// "title | subtitle | trailing" of each row.
QStringList costShown(const std::vector<ListRow>& rows)
{
    QStringList lines;
    for (const ListRow& row : rows)
        lines << row.title + u" | " + row.subtitle + u" | " + row.trailing;
    return lines;
}

} // namespace

// The Costs list's rows: each project's items, state and monthly figure by the cost book.
class CostListRowsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aProjectsFigure_data()
    {
        QTest::addColumn<std::vector<CostItem>>("items");
        QTest::addColumn<CostRadar::Amounts>("booked");
        QTest::addColumn<QString>("expected");
        // With no amount known at all, the figure is a bare question mark and not €0.
        QTest::newRow("only unbooked services")
            << std::vector{costService(u"Vercel"_qs, u"shop-web"_qs), costService(u"Supabase"_qs, u"db"_qs)}
            << CostRadar::Amounts{} << u"old | Vercel: shop-web · Supabase: db · Stop | ?"_qs;
        // 12.50 booked plus 1 estimated for the domain gives 13.50, marked "≈" because part of it
        // is an estimate.
        QTest::newRow("a booked service and an unbooked domain")
            << std::vector{costService(u"Supabase"_qs, u"db"_qs), costDomain(u"old.com"_qs)}
            << CostRadar::Amounts{{u"Supabase·db"_qs, 12.5}}
            << u"old | Supabase: db · Domain: old.com · Stop | ≈ €13.50"_qs;
        // The known part is shown and the unknown service is added as "?". Nothing here is
        // estimated, so there is no "≈".
        QTest::newRow("booked and unknown")
            << std::vector{costService(u"Supabase"_qs, u"db"_qs), costService(u"Fly"_qs, u"api"_qs)}
            << CostRadar::Amounts{{u"Supabase·db"_qs, 20}} << u"old | Supabase: db · Fly: api · Stop | €20 + ?"_qs;
        // A service shared with another project is not charged to this one. Its missing amount
        // therefore gives €0 and not "?", and the subtitle says "(shared)" in place of the detail.
        QTest::newRow("all shared keeps its row at €0")
            << std::vector{costService(u"Vercel"_qs, u"team"_qs, {u"shop"_qs})} << CostRadar::Amounts{}
            << u"old | Vercel (shared) · Stop | €0"_qs;
    }
    void aProjectsFigure()
    {
        QFETCH(std::vector<CostItem>, items);
        QFETCH(CostRadar::Amounts, booked);
        QFETCH(QString, expected);
        const CostProject project = costProject(u"old"_qs, items);
        CostBook book;
        // The book is keyed twice: by project path, then by item id.
        book.amounts.insert(project.path, booked);
        const std::vector<ListRow> rows = CostListRows::rows(std::vector{project}, book, {});
        QCOMPARE(costShown(rows), QStringList({expected, amountsNote + u" | "_qs + u" | "_qs}));
        QCOMPARE(rows.front().route, MainRoute::ofProject(project.id));
        // The key equals the route, which comes from the project's id, so a row keeps its identity
        // when its figure or position changes.
        QCOMPARE(rows.front().key, rows.front().route);
        QVERIFY(rows.front().selectable());
        // The note stands for no project, so it must not be selectable.
        QVERIFY(!rows.back().selectable());
        // The figure is set as one, so the list's figures line up; the note is no figure.
        QVERIFY(rows.front().trailingFigure);
        QVERIFY(!rows.back().trailingFigure);
    }

    // Before the first scan only the note; an empty report says nothing is held, above the note.
    void beforeAndAfterTheFirstScan()
    {
        // No report yet and an empty report are different inputs: std::nullopt must not claim that
        // nothing is held, while an empty vector does.
        const std::vector<ListRow> unread = CostListRows::rows(std::nullopt, {}, {});
        QCOMPARE(unread.size(), size_t(1));
        QCOMPARE(unread.front().title, amountsNote);
        const std::vector<ListRow> none = CostListRows::rows(std::vector<CostProject>{}, {}, {});
        QCOMPARE(none.size(), size_t(2));
        QCOMPARE(none.front().title, u"No dormant project still holds cloud services."_qs);
        QCOMPARE(none.front().icon, u"checkmark.circle"_qs);
        QCOMPARE(none.back().title, amountsNote);
    }

    // The mark comes from the project's folder, in the order given.
    void marksAndOrderFollowTheInputs()
    {
        // Deliberately not alphabetical, so a sort inside rows would show up in the checks below.
        const std::vector<CostProject> sorted{costProject(u"b"_qs, {costDomain(u"b.com"_qs)}, u"quiet for 40 days"_qs),
                                              costProject(u"a"_qs, {costDomain(u"a.com"_qs)})};
        QStringList asked;
        const std::vector<ListRow> rows = CostListRows::rows(sorted, {}, [&asked](const QString& path) {
            asked << path;
            return path == u"/w/a" ? std::optional(RowMark::status(Color::systemRed())) : std::nullopt;
        });
        // Comparing the whole list shows that each project's path was looked up once and that the
        // note asked for no mark.
        QCOMPARE(asked, QStringList({u"/w/b"_qs, u"/w/a"_qs}));
        QCOMPARE(rows[0].title, u"b"_qs);
        QCOMPARE(rows[0].subtitle, u"Domain: b.com · quiet for 40 days"_qs);
        QVERIFY(!rows[0].mark);
        // The first half guards the second: statusColor is reached only if the row has a mark.
        QVERIFY(rows[1].mark && rows[1].mark->statusColor());
    }
};

TAVRIN_TEST(CostListRowsTest)
#include "CostListRowsTest.moc"
