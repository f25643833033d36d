/*
 * Tests SubscriptionProvider, which serves requests from a primary back end and moves to a
 * fallback when a subscription's usage limit is reached. Scripted back ends answer with their own
 * names and count their calls, so a test sees both who answered and who was asked. provider()
 * wires them up with two callbacks that record switches and report used-up choices through
 * members, which init() resets. The remaining tests judge error wording and stored usage readings,
 * and one sends a request through ClaudeBridge with a fake Claude.
 */
#include "AgentFixtures.h"

#include "Tavrin/AI/ClaudeBridge.h"
#include "Tavrin/AI/ClaudeCodeCLI.h"
#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/AI/CodexCLI.h"
#include "Tavrin/AI/SubscriptionLimit.h"
#include "Tavrin/AI/SubscriptionProvider.h"
#include "Tavrin/Records/Report/ReEntryReport.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <functional>

using namespace tavrin;
using Choice = SubscriptionProvider::Choice;

namespace {

// A back end that answers with its name, or fails as told.
class ScriptedProvider : public AIProvider {
public:
    explicit ScriptedProvider(QString name) : m_name(std::move(name)) {}

    std::function<void()> failure; // thrown on every call when set
    // Includes calls that end in a failure, because the count goes up before anything is thrown.
    int calls = 0;

    // The common path of the request methods: count, then throw if told to, then give the name.
    // Methods whose return type has no room for the name still call it, so their calls are counted
    // and can fail as well.
    QString answer()
    {
        ++calls;
        if (failure)
            failure();
        return m_name;
    }

    ReEntryReport analyze(const AnalysisInput&, const QString&, bool, std::stop_token) override
    {
        ReEntryReport report;
        // The report's note carries the name, so an analysis can also be traced to its back end.
        report.aiNote = answer();
        return report;
    }
    QString complete(const QString&, const QString&, std::stop_token) override { return answer(); }
    QString completeIn(const QString&, const QString&, const QString&, std::stop_token) override { return answer(); }
    QString research(const QString&, const QString&, std::stop_token) override { return answer(); }
    // Differs from what the subscription itself reports: fixedAnswers() expects true, so the value
    // cannot have come from here.
    bool searchesWeb() const override { return false; }
    std::vector<Capability> capabilities(const QString&, const QString&, std::stop_token) override
    {
        answer();
        // One entry, not none: the empty list in fixedAnswers() then proves that this back end was
        // not asked.
        return {Capability{}};
    }
    std::optional<DemandVerdict> demandVerdict(const QString&, const std::optional<QString>&, const QString&,
                                               std::stop_token) override
    {
        answer();
        return std::nullopt;
    }
    std::optional<ImplementationAudit> implementationAudit(const QString&, const QString&, std::stop_token) override
    {
        answer();
        return std::nullopt;
    }

private:
    QString m_name;
};

// The message is captured by value, since the function runs later, when the argument may be gone.
std::function<void()> claudeFails(const QString& message)
{
    return [message] { throw ClaudeCodeCLI::CLIError::failed(message); };
}

} // namespace

class SubscriptionProviderTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ScriptedProvider> m_primary;
    // Held as a shared pointer, like m_primary, so its call count can still be read after a
    // temporary provider is destroyed.
    std::shared_ptr<ScriptedProvider> m_fallback;
    // Each pair holds the choice that was left first and the one taken second.
    QList<QPair<Choice, Choice>> m_switches;
    // Looked up at the moment the provider asks, so a test may add a choice after the provider has
    // been made.
    QSet<Choice> m_exhausted;

    // The automatic flag turns on the check for used-up choices before a request; a fallback after
    // a limit failure works without it. Both callbacks capture this, so the provider must not
    // outlive the test object.
    std::unique_ptr<SubscriptionProvider> provider(bool automatic, bool withFallback = true)
    {
        return std::make_unique<SubscriptionProvider>(
            Choice::claude, m_primary, withFallback ? m_fallback : nullptr, automatic,
            [this](Choice left, Choice taken) { m_switches << qMakePair(left, taken); },
            [this](Choice choice) { return m_exhausted.contains(choice); });
    }

private Q_SLOTS:
    // QtTest runs this before each test and also before each data row, so counts, failures and
    // switches start from nothing.
    void init()
    {
        m_primary = std::make_shared<ScriptedProvider>("claude");
        m_fallback = std::make_shared<ScriptedProvider>("codex");
        m_switches.clear();
        m_exhausted.clear();
    }

    void limitWording_data()
    {
        QTest::addColumn<int>("kind"); // 0 Claude failed, 1 Claude launch, 2 Codex failed, 3 Codex timeout, 4 other
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("exhausted");
        // Case does not matter, and text after the phrase, such as the reset time, does no harm.
        QTest::newRow("five-hour, any case") << 0 << "YOU'VE HIT YOUR 5-HOUR LIMIT · resets 3pm" << true;
        QTest::newRow("weekly") << 0 << "You've hit your weekly limit" << true;
        QTest::newRow("runner's usage-limit prefix") << 0 << "Subscription usage limit reached: busy" << true;
        QTest::newRow("out of usage") << 2 << "Sorry, you are out of usage for now" << true;
        QTest::newRow("codex phrase") << 2 << "You have hit your usage limit. Try later" << true;
        // The words "rate limited" alone are not a used-up subscription.
        QTest::newRow("other failure") << 0 << "rate limited by network" << false;
        // The same words that count in a failed run do not count when the tool could not be
        // launched: the kind of error decides as well as its text.
        QTest::newRow("launch error") << 1 << "You've hit your 5-hour limit" << false;
        QTest::newRow("other kind") << 3 << "" << false;
        // Nor does the wording count in an exception that belongs to neither tool.
        QTest::newRow("other error") << 4 << "You've hit your 5-hour limit" << false;
    }

    void limitWording()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(bool, exhausted);
        // The table can hold only plain values, so the number selects which exception to build.
        // Each case passes its own type, which isExhausted has to tell apart.
        switch (kind) {
        case 0:
            QCOMPARE(SubscriptionLimit::isExhausted(ClaudeCodeCLI::CLIError::failed(message)), exhausted);
            break;
        case 1:
            QCOMPARE(SubscriptionLimit::isExhausted(ClaudeCodeCLI::CLIError::launch(message)), exhausted);
            break;
        case 2:
            QCOMPARE(SubscriptionLimit::isExhausted(CodexCLI::CLIError::failed(message)), exhausted);
            break;
        case 3:
            // This kind takes no text, so the row's message column is unused.
            QCOMPARE(SubscriptionLimit::isExhausted(CodexCLI::CLIError::noAnswer()), exhausted);
            break;
        default:
            QCOMPARE(SubscriptionLimit::isExhausted(std::runtime_error(message.toStdString())), exhausted);
        }
    }

    void demandVerdictPassesTheTasteAnchorsOn()
    {
        auto primary = std::make_shared<test::FakeAIProvider>();
        primary->answerDemandVerdict(std::nullopt);
        // An empty switch callback is enough because there is no fallback to move to. The missing
        // verdict is a valid answer, not a failure, and must come back as it is.
        SubscriptionProvider subscription(Choice::claude, primary, nullptr, false, {}, [](Choice) { return false; });
        QVERIFY(!subscription.demandVerdict("/p", QString("Top: x"), "m", {}));
        QCOMPARE(primary->calls().at(0).tasteAnchors, std::optional<QString>("Top: x"));
    }

    void limitFailureMovesToFallback()
    {
        m_primary->failure = claudeFails("You've hit your 5-hour limit");
        // Automatic is off, which shows that a switch after a limit failure does not depend on
        // that flag.
        auto subscription = provider(false);
        QCOMPARE(subscription->complete("p", "m", {}), QStringLiteral("codex"));
        QCOMPARE(m_switches, (QList<QPair<Choice, Choice>>{{Choice::claude, Choice::codex}}));
        // Decided afresh: the next request starts with the primary again.
        QCOMPARE(subscription->research("p", "m", {}), QStringLiteral("codex"));
        // One call for each of the two requests: the earlier switch is not remembered.
        QCOMPARE(m_primary->calls, 2);
    }

    void otherFailuresPassOn_data()
    {
        QTest::addColumn<bool>("limitWording");
        QTest::addColumn<bool>("fallbackExhausted");
        QTest::addColumn<bool>("withFallback");
        QTest::addColumn<bool>("cancelled");
        // Each row takes away one condition for a switch: the limit wording, a fallback with usage
        // left, a fallback at all, or a task that is still wanted.
        QTest::newRow("other failure") << false << false << true << false;
        QTest::newRow("fallback used up too") << true << true << true << false;
        QTest::newRow("no fallback") << true << false << false << false;
        QTest::newRow("cancelled task") << true << false << true << true;
    }

    void otherFailuresPassOn()
    {
        QFETCH(bool, limitWording);
        QFETCH(bool, fallbackExhausted);
        QFETCH(bool, withFallback);
        QFETCH(bool, cancelled);
        m_primary->failure = claudeFails(QLatin1String(limitWording ? "usage limit reached" : "something broke"));
        if (fallbackExhausted)
            m_exhausted << Choice::codex;
        std::stop_source stop;
        // Stopped before the call, so the limit failure arrives in a task already cancelled and
        // must not start another request.
        if (cancelled)
            stop.request_stop();
        auto subscription = provider(false, withFallback);
        try {
            subscription->complete("p", "m", stop.get_token());
            QFAIL("the primary's failure must pass on");
        } catch (const ClaudeCodeCLI::CLIError& error) {
            QCOMPARE(error.kind(), ClaudeCodeCLI::CLIError::Kind::failed);
        }
        // Zero also in the row where the fallback is used up: that is learned from the exhausted
        // callback, not by trying it.
        QCOMPARE(m_fallback->calls, 0);
        QVERIFY(m_switches.isEmpty());
    }

    void preCheckFromReadings()
    {
        m_exhausted << Choice::claude;
        // Off: the primary is asked anyway.
        QCOMPARE(provider(false)->complete("p", "m", {}), QStringLiteral("claude"));
        // On: straight to the fallback, also for a run inside the project.
        QCOMPARE(provider(true)->complete("p", "m", {}), QStringLiteral("codex"));
        QCOMPARE(provider(true)->completeIn("/p", "p", "m", {}), QStringLiteral("codex"));
        // The single call comes from the request with automatic off; the other two went past the
        // primary.
        QCOMPARE(m_primary->calls, 1);
        // Both used up: refused before any bridge is asked.
        m_exhausted << Choice::codex;
        // Stands at 3 here, one call to the primary and two to the fallback, and must not rise
        // through the refused analysis.
        const int callsBefore = m_primary->calls + m_fallback->calls;
        try {
            provider(true)->analyze(AnalysisInput::fromRecord("{}"), "m", true, {});
            QFAIL("both used up must fail");
        } catch (const AIProviderError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Both subscription usage limits reached."));
            // Neither tool's own error: the refusal must not read as one tool's failure.
            QVERIFY(!SubscriptionLimit::isExhausted(error));
        }
        QCOMPARE(m_primary->calls + m_fallback->calls, callsBefore);
    }

    void completeInNeverSwitchesAfterFailure()
    {
        m_primary->failure = claudeFails("You've hit your limit");
        // The primary is not marked as used up, so the run starts there. Once started, a failed
        // run inside the project is not repeated by the other agent; the check beforehand is its
        // one way to the fallback.
        QVERIFY_THROWS_EXCEPTION(ClaudeCodeCLI::CLIError, provider(true)->completeIn("/p", "x", "m", {}));
        QCOMPARE(m_fallback->calls, 0);
    }

    // These two answers come from the subscription itself, so neither back end is called.
    void fixedAnswers()
    {
        auto subscription = provider(true);
        QVERIFY(subscription->searchesWeb());
        QVERIFY(subscription->capabilities("/p", "m", {}).empty());
        QCOMPARE(m_primary->calls + m_fallback->calls, 0);
    }

    void storedReadings_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<int>("capturedSecondsAgo");
        QTest::addColumn<int>("resetInSeconds");
        QTest::addColumn<bool>("exhausted");
        // A reading counts when it is at 100 percent or more, was taken recently and its reset
        // still lies ahead. Each row expecting false breaks just one of these.
        QTest::newRow("full, fresh") << 100.0 << 60 << 3600 << true;
        QTest::newRow("over full") << 104.0 << 0 << 3600 << true;
        // There is no rounding: 99.5 is still below the limit.
        QTest::newRow("not full") << 99.5 << 60 << 3600 << false;
        // 660 seconds are too old although the window has not reset, whereas the 60 seconds of the
        // first row are fine.
        QTest::newRow("captured 11 minutes ago") << 100.0 << 660 << 3600 << false;
        // A negative age puts the capture 30 seconds after now; such a reading is not believed.
        QTest::newRow("captured in the future") << 100.0 << -30 << 3600 << false;
        QTest::newRow("reset passed") << 100.0 << 60 << -10 << false;
    }

    void storedReadings()
    {
        QFETCH(double, percent);
        QFETCH(int, capturedSecondsAgo);
        QFETCH(int, resetInSeconds);
        QFETCH(bool, exhausted);
        // One instant serves to build the reading and to judge it, so the offsets hold exactly
        // however slowly the test runs.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        ClaudeUsage::Limits limits;
        limits.readings.push_back(
            {ClaudeUsage::Window::sevenDay, percent, now.addSecs(resetInSeconds), now.addSecs(-capturedSecondsAgo)});
        QCOMPARE(SubscriptionProvider::readingsExhausted(limits, now), exhausted);
        // Having no readings at all means not exhausted, so a request is not held back for lack of
        // data.
        QVERIFY(!SubscriptionProvider::readingsExhausted(std::nullopt, now));
    }

    void limitsFileReadingsCountAsExhausted_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("capturedSecondsAgo");
        QTest::addColumn<bool>("exhausted");
        QTest::newRow("full, fresh") << 100 << 5 << true;
        QTest::newRow("not full") << 80 << 5 << false;
        // 900 seconds are a quarter of an hour, beyond the age at which a reading still counts.
        QTest::newRow("stale") << 100 << 900 << false;
    }

    // The readings as the limits file keeps them, read back and judged by the provider's rule:
    // what a creator's exhausted test does.
    void limitsFileReadingsCountAsExhausted()
    {
        QFETCH(int, percent);
        QFETCH(int, capturedSecondsAgo);
        QFETCH(bool, exhausted);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The chained arg calls fill %1, %2 and %3 in that order: percentage, reset, capture.
        // Times are whole seconds since the epoch, so the dropped milliseconds make a reading of 5
        // seconds up to one second older, far from the age limit.
        const QByteArray file = QStringLiteral(
                                    R"({"five_hour":{"used_percentage":%1,"resets_at":%2,"captured_at":%3}})")
                                    .arg(percent)
                                    .arg(now.toSecsSinceEpoch() + 3600)
                                    .arg(now.toSecsSinceEpoch() - capturedSecondsAgo)
                                    .toUtf8();
        QCOMPARE(SubscriptionProvider::readingsExhausted(ClaudeUsage::parseLimits(file, now), now), exhausted);
    }

    void claudeLimitAnswerMovesToTheOtherAgent()
    {
        // End to end: Claude Code itself answers with its usage-limit result event.
        const test::FakeClaudeScript script(
            {{"default.jsonl", test::readFile(test::fixturePath("claude/usage-limit.jsonl"))}, {"default.exit", "1"}});
        auto claude = std::make_shared<ClaudeBridge>(test::fakeClaude(), false);
        QStringList limitEvents;
        // The handler keeps a reference to the local list, so the bridge may run only while this
        // test's variables exist.
        claude->setLimitEventHandler([&](const QString& line) { limitEvents << line; });
        // Automatic is on, but the callback reports nothing as used up. The check beforehand
        // therefore lets Claude run, and the switch must come from the failure it returns.
        SubscriptionProvider subscription(
            Choice::claude, claude, m_fallback, true,
            [this](Choice left, Choice taken) { m_switches << qMakePair(left, taken); }, [](Choice) { return false; });
        QCOMPARE(subscription.complete("What now?", "", {}), QStringLiteral("codex"));
        QCOMPARE(m_switches.size(), 1);
        // Claude was started once and not tried again before the switch.
        QCOMPARE(script.calls().size(), 1);
        // The rate-limit event of that run reached the creator, and no file was written.
        QCOMPARE(limitEvents.size(), 1);
        const auto windows = ClaudeUsage::parseEvent(limitEvents.front());
        QVERIFY(windows.has_value());
        // The windows are looked up by name and then by field, with the same keys that the limits
        // file uses.
        QCOMPARE(windows->value("five_hour").value("used_percentage"), 100.0);
        QVERIFY(!QFile::exists(ClaudeUsage::limitsFilePath()));
    }
};

TAVRIN_TEST(SubscriptionProviderTest)
#include "SubscriptionProviderTest.moc"
