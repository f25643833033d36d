/*
 * Checks two promises of the usage slice: writing a field emits the one signal that field belongs
 * to, and attaching the slice puts its steps into the store's start-up order. The field checks are
 * table driven: a row carries a write as a function and the name of the expected signal, and one
 * test body counts emissions on four spies for it. A new field needs one more row, not a new test.
 */
#include "Tavrin/Usage/UsageStore.h"
#include "Tavrin/Store/StoreAspect.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;

using UsageWrite = std::function<void(UsageStore&)>;
// Lets addColumn and QFETCH carry the std::function, which Qt does not know as a meta type by
// itself.
Q_DECLARE_METATYPE(UsageWrite)

class UsageStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each field of the slice has its one signal; the store's own changed() stays quiet, and
    // the same value written again signals nothing.
    void eachFieldTellsItsOneSignal_data()
    {
        QTest::addColumn<UsageWrite>("write");
        QTest::addColumn<QByteArray>("signal");
        const auto field = [](const char* name, auto member, auto value, const char* signal) {
            // Member and value are captured by copy, since the rows are run after this function
            // has returned.
            QTest::newRow(name) << UsageWrite([member, value](UsageStore& usage) { usage.set(member, value); })
                                << QByteArray(signal);
        };
        // A default Limits inside an optional still differs from the empty optional at the start,
        // so the first write counts as a change.
        field("claudeLimits", &UsageState::claudeLimits, std::optional(ClaudeUsage::Limits{}), "limitsChanged");
        field("codexLimits", &UsageState::codexLimits, std::optional(ClaudeUsage::Limits{}), "limitsChanged");
        field("pauseSignals", &UsageState::pauseSignals,
              std::map<PauseSignal::Tool, PauseSignal>{{PauseSignal::Tool::codex, PauseSignal{u"A"_qs}}},
              "limitsChanged");
        field("earlyResets", &UsageState::earlyResets,
              std::map<QString, LimitResets::Event>{{u"Claude"_qs, LimitResets::Event{}}}, "limitsChanged");
        field("claudeTokens", &UsageState::claudeTokens, std::optional(ClaudeUsage::Summary{}), "tokensChanged");
        field("claudeTokenHistory", &UsageState::claudeTokenHistory, std::optional(ClaudeTokenHistory::Rollup{}),
              "tokensChanged");
        field("claudeHistoryBuilding", &UsageState::claudeHistoryBuilding, true, "tokensChanged");
        ClaudeSession session;
        session.name = u"atlas"_qs;
        field("claudeSessions", &UsageState::claudeSessions, std::vector<ClaudeSession>{session}, "sessionsChanged");
        field("sessionPeeks", &UsageState::sessionPeeks, QHash<QString, SessionPeek>{{u"s"_qs, SessionPeek{}}},
              "sessionsChanged");
    }
    void eachFieldTellsItsOneSignal()
    {
        QFETCH(UsageWrite, write);
        QFETCH(QByteArray, signal);
        test::StoreFixture fixture;
        UsageStore& usage = fixture.store().attach<UsageStore>();
        QSignalSpy store(&fixture.store(), &WibbeltStore::changed);
        QSignalSpy limits(&usage, &UsageStore::limitsChanged);
        QSignalSpy tokens(&usage, &UsageStore::tokensChanged);
        QSignalSpy sessions(&usage, &UsageStore::sessionsChanged);
        write(usage);
        // The first write changes the field and the second repeats it, so a count of 2 would mean
        // equal values are signalled.
        write(usage);
        QCOMPARE(limits.count(), signal == "limitsChanged" ? 1 : 0);
        QCOMPARE(tokens.count(), signal == "tokensChanged" ? 1 : 0);
        QCOMPARE(sessions.count(), signal == "sessionsChanged" ? 1 : 0);
        QCOMPARE(store.count(), 0);
    }

    // The save-and-pause signals are read before the configuration, the token use after the
    // store's own steps.
    void attachingAddsItsStartUpSteps()
    {
        test::StoreFixture fixture;
        fixture.store().attach<UsageStore>();
        const QStringList names = fixture.store().startup().names();
        // indexOf gives -1 for a missing name, which would pass the order check below, so presence
        // is tested first.
        QVERIFY(names.indexOf(u"loadPauseSignals"_qs) >= 0);
        QVERIFY(names.indexOf(u"loadPauseSignals"_qs) < names.indexOf(u"loadConfiguration"_qs));
        QCOMPARE(names.last(), u"refreshClaudeTokens"_qs);
    }
};

TAVRIN_TEST(UsageStoreTest)
#include "UsageStoreTest.moc"
