/*
 * Checks the usage keys that usageBridge writes into the automation snapshot, first with nothing
 * read and then with limits and tokens set. The usage slice has to be on the store before the
 * first snapshot. Both snapshots use the same `now`, so the projections come out exact.
 */
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/UsageBridge.h"
#include "tests/Tavrin/Usage/UsageOf.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QtTest>

using namespace tavrin;
using ClaudeUsage::Reading;
using ClaudeUsage::Window;

// The usage keys of the automation snapshot: the week forecasts the limit pages show, and
// Claude Code's counted tokens without cache reads.
class UsageSnapshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void forecastsAndTokens()
    {
        // Declared before the store that is built on it, so it is destroyed after it.
        DecisionLedgerStore ledger(QDir::home().filePath(QStringLiteral("decisions.json")));
        WibbeltStore store(ledger);
        test::usageOf(store); // the usage keys come with the slice
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Every call fills a new map, so no key can survive from the earlier snapshot.
        auto snapshot = [&] {
            QMap<QString, QString> keys;
            usageBridge.writeKeys(keys, store, now);
            return keys;
        };
        QMap<QString, QString> s = snapshot();
        // A value that isn't known yet is written as a dash; the key isn't left empty.
        QCOMPARE(s.value(u"claude.outlook"_qs), u"-"_qs);
        QCOMPARE(s.value(u"codex.outlook"_qs), u"-"_qs);
        QCOMPARE(s.value(u"claude.tokensToday"_qs), u"-"_qs);
        QCOMPARE(s.value(u"claude.topProject"_qs), u"-"_qs);

        // Half the week gone: 44.5 % projects to 89 %, 45 % to 90 %.
        const QDateTime resetsAt = now.addSecs(ClaudeUsage::weekSeconds / 2);
        test::usageOf(store).set(&UsageState::claudeLimits,
                                 std::optional(ClaudeUsage::Limits{{Reading{Window::sevenDay, 44.5, resetsAt, now}}}));
        test::usageOf(store).set(&UsageState::codexLimits,
                                 std::optional(ClaudeUsage::Limits{{Reading{Window::sevenDay, 45, resetsAt, now}}}));
        ClaudeUsage::Summary summary;
        summary.at = now;
        // The fourth count is cache reads and stays out of the totals: 10 + 20 + 30 = 60 for today
        // and 1 + 2 + 3 = 6 for five hours, where 4000 more could not be missed.
        summary.today = {10, 20, 30, 40};
        summary.lastFiveHours = {1, 2, 3, 4000};
        // Both projects carry equal counts, so the expected top project is the one listed first.
        summary.byProject = {{u"atlas"_qs, u"/w/atlas"_qs, {}}, {u"docs"_qs, u"/w/docs"_qs, {}}};
        test::usageOf(store).set(&UsageState::claudeTokens, std::optional(summary));

        s = snapshot();
        QCOMPARE(s.value(u"claude.outlook"_qs), u"At this pace the week ends at about 89% \u2014 fine."_qs);
        QCOMPARE(s.value(u"codex.outlook"_qs), u"At this pace the week ends at about 90% \u2014 tight, but enough."_qs);
        QCOMPARE(s.value(u"claude.tokensToday"_qs), u"60"_qs);
        QCOMPARE(s.value(u"claude.tokensFiveHours"_qs), u"6"_qs);
        QCOMPARE(s.value(u"claude.topProject"_qs), u"atlas"_qs);
    }
};

TAVRIN_TEST(UsageSnapshotTest)

#include "UsageSnapshotTest.moc"
