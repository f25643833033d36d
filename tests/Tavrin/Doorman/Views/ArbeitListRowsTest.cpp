/*
 * Checks the lines that ArbeitListRows::rows builds from activity entries and steering rows,
 * without a widget or a store. The result goes through workLines, which flattens it to plain
 * strings, so one comparison covers headings, counts, order, marks and routes. localWork builds
 * the entries of local projects, while the GitHub-only entry is written out by hand. Ages are
 * measured from the fixed workNow, which is also handed to rows, so the groups do not depend on
 * the day the test runs.
 */
#include "Tavrin/Doorman/Views/ArbeitListRows.h"
#include "Tavrin/ReadModel/Views/VerdictLook.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::Row;
using Verdict = PortfolioDecision::Verdict;
using Source = ActivityFeed::Source;

namespace {

// Noon leaves room on both sides of midnight: two and three hours back are still 10 June, thirty
// hours back is 06:00 on 9 June and so yesterday.
const QDateTime workNow = QDateTime(QDate(2025, 6, 10), QTime(12, 0), QTimeZone::utc());

// "# heading", "~ empty text", or "title | subtitle {mark} (trailing) -> route".
QStringList workLines(const std::vector<ListRow>& rows)
{
    QStringList lines;
    for (const ListRow& row : rows) {
        if (row.kind == ListRow::Kind::section) {
            lines << u"# "_qs + row.title;
            continue;
        }
        if (row.kind == ListRow::Kind::empty) {
            lines << u"~ "_qs + row.title;
            continue;
        }
        // The dash stays when the row's mark equals neither the undecided mark nor that of a
        // verdict. This keeps a project without a steering row apart from one whose row holds no
        // decision.
        QString mark = u"-"_qs;
        if (row.mark == VerdictLook::mark(std::nullopt))
            mark = u"undecided"_qs;
        // A verdict is told by its enum number, so the expected lines use int(Verdict::Park) as
        // well and survive a renumbering.
        for (const PortfolioDecision::Verdict verdict :
             {PortfolioDecision::Verdict::Weiter, PortfolioDecision::Verdict::Park, PortfolioDecision::Verdict::Stopp,
              PortfolioDecision::Verdict::Merge}) {
            if (row.mark == VerdictLook::mark(verdict))
                mark = QString::number(int(verdict));
        }
        lines << row.title + u" | "_qs + row.subtitle + u" {"_qs + mark + u"}"_qs
                + (row.trailing.isEmpty() ? QString() : u" ("_qs + row.trailing + u")"_qs) + u" -> "_qs + row.route;
    }
    return lines;
}

ActivityFeed::Entry localWork(const SteeringItem& item, Source source, qint64 secondsAgo,
                              std::optional<QString> verdict = std::nullopt)
{
    // The entry id is the project's UUID in upper case without braces; the expected lines find it
    // again as the route.
    return {item.id.toString(QUuid::WithoutBraces).toUpper(),
            item.name,
            workNow.addSecs(-secondsAgo),
            source,
            item.id,
            std::nullopt,
            std::move(verdict)};
}

} // namespace

// The lines of "What You're Working On".
class ArbeitListRowsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linesGroupedByAge()
    {
        const SteeringItem shopStopped = Row(u"shop"_qs).decided(test::decision(Verdict::Stopp));
        SteeringItem shop = Row(u"shop"_qs);
        shop.id = shopStopped.id; // the later row of one id wins
        const SteeringItem blog = Row(u"blog"_qs).decided(test::decision(Verdict::Park));
        const SteeringItem gone = Row(u"gone"_qs); // has no steering row in the list
        const std::vector<ActivityFeed::Entry> entries{
            {u"gh-me/tool"_qs, u"tool"_qs, workNow.addSecs(-2 * 3600), Source::Push, std::nullopt,
             u"https://github.com/me/tool"_qs, std::nullopt},
            localWork(blog, Source::Commit, 3 * 3600, u"Decided: Park"_qs),
            localWork(shop, Source::Commit, 30 * 3600),
            localWork(gone, Source::Push, 9 * 86400),
        };
        // The undecided shop comes after the stopped one with the same id. Were the first row
        // kept, the shop line would carry the number of Stopp instead of "undecided".
        const std::vector<SteeringItem> items{shopStopped, blog, shop};
        const QString blogKey = blog.id.toString(QUuid::WithoutBraces).toUpper();
        const QString shopKey = shop.id.toString(QUuid::WithoutBraces).toUpper();
        const QString goneKey = gone.id.toString(QUuid::WithoutBraces).toUpper();
        QCOMPARE(workLines(ArbeitListRows::rows({entries, items, workNow, false, true})),
                 (QStringList{u"# Today · 2"_qs, u"tool | GitHub push · today · only on GitHub {-} -> gh-me/tool"_qs,
                              u"blog | Commit · today {"_qs + QString::number(int(Verdict::Park))
                                  + u"} (Decided: Park) -> "_qs + blogKey,
                              u"# Last 7 days · 1"_qs, u"shop | Commit · yesterday {undecided} -> "_qs + shopKey,
                              u"# Earlier · 1"_qs, u"gone | GitHub push · 9 days ago {-} -> "_qs + goneKey}));
    }

    void emptyListSaysWhy_data()
    {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("text");
        QTest::newRow("inventory loading")
            << true << false << u"The GitHub inventory is still loading — the pushes follow shortly."_qs;
        // Loading wins over loaded: a second load after a successful one gives the same text as
        // the first.
        QTest::newRow("loading again after a load")
            << true << true << u"The GitHub inventory is still loading — the pushes follow shortly."_qs;
        QTest::newRow("no load succeeded")
            << false << false
            << u"No work found. GitHub pushes are missing: the inventory could not load (is gh signed in?)."_qs;
        QTest::newRow("loaded, nothing in the window")
            << false << true << u"No commits, GitHub pushes or Claude sessions in this period."_qs;
    }
    void emptyListSaysWhy()
    {
        QFETCH(bool, loading);
        QFETCH(bool, loaded);
        QFETCH(QString, text);
        QCOMPARE(workLines(ArbeitListRows::rows({{}, {}, workNow, loading, loaded})), QStringList{u"~ "_qs + text});
    }
};

TAVRIN_TEST(ArbeitListRowsTest)

#include "ArbeitListRowsTest.moc"
