/*
 * Drives the push service without real time, network or calendar, except in the last test, which
 * uses the service's own calendar reader. init replaces the service's peers with functions that
 * read this class's members, so a test can change the clock, the webhook, the agenda or the answer
 * between two pushes. TestClock keeps the loop's callbacks until a test fires them, and
 * TestDisplay records the posts. Pushes run asynchronously, so the tests start one with pass or
 * send and then wait for its effect.
 */
#include "Tavrin/Display/Trmnl/TrmnlService.h"
#include "Tavrin/Display/AgendaSources.h"
#include "Tavrin/Display/Trmnl/TrmnlPreferences.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "common/Defaults.h"
#include "common/Locations.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/MailAnswer.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroSignal>

#include <QtTest>
#include <utility>

using namespace tavrin;
using namespace std::chrono_literals;

namespace {

// Its host is the one the endpoint in init names; a webhook on another host is refused.
const QString serviceWebhook = u"https://display.example/api/custom_plugins/0f8fad5b-d9cb-469f-a165-70867728950e"_qs;

// The service's clock: a wait is recorded and ends when the test lets that time pass.
class TestClock final {
public:
    QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
    // waits and dues run in parallel, one entry per wait. Entries stay after they are fired, so a
    // test can count the waits and also fire an older one.
    std::vector<std::chrono::milliseconds> waits;
    std::vector<std::function<void()>> dues;

    void wait(std::chrono::milliseconds duration, std::function<void()> then)
    {
        waits.push_back(duration);
        dues.push_back(std::move(then));
    }
    // Lets the last wait's time pass.
    void pass()
    {
        // The time moves first, because the callback starts a push that reads the clock.
        now = now.addMSecs(waits.back().count());
        dues.back()();
    }
};

// The display service's stand-in: each post is recorded and answered as told, at once or when
// the test releases it.
class TestDisplay final : public QObject {
    Q_OBJECT
public:
    std::vector<QMap<QString, QString>> posts;
    TrmnlOutcome::Kind answer = TrmnlOutcome::Kind::sent;
    bool hold = false;

    // The fields are taken by value: the coroutine may be suspended below, and a reference could
    // outlive the caller's map.
    QCoro::Task<TrmnlOutcome> post(QMap<QString, QString> fields)
    {
        // Recorded before the hold, so a test can see that a push has got this far while it is
        // still running.
        posts.push_back(fields);
        if (hold)
            co_await qCoro(this, &TestDisplay::released);
        // The answer is read after the release, so a change made during the hold still counts.
        co_return TrmnlOutcome{answer, 200, {}};
    }

Q_SIGNALS:
    void released();
};

} // namespace

// The push loop's timing on a clock of the test's own, and what one push records.
class TrmnlServiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<test::StoreFixture>();
        m_clock = std::make_unique<TestClock>();
        m_display = std::make_unique<TestDisplay>();
        m_service = std::make_unique<TrmnlService>(m_fixture->store());
        m_agendaReads = 0;
        m_agendaOwnAddresses.clear();
        m_agenda.clear();
        m_calendarAllowed = true;
        m_webhook = serviceWebhook;
        // The peers capture this and look up the members when called. A test may therefore set
        // m_agenda or m_webhook after init and have it apply to the next push.
        TrmnlService::Peers& peers = m_service->peers();
        peers.now = [this] { return m_clock->now; };
        peers.wait = [this](std::chrono::milliseconds duration, std::function<void()> due) {
            m_clock->wait(duration, std::move(due));
        };
        peers.endpoint = [] { return std::optional(TrmnlEndpoint{u"display.example"_qs, {}}); };
        peers.readWebhook = [this] { return m_webhook; };
        peers.readLimits = [](const QDateTime&) { return TrmnlFields::LimitPair{}; };
        peers.calendarAllowed = [this] { return m_calendarAllowed; };
        peers.readAgenda = [this](const QDateTime&, const QStringList& ownAddresses) {
            ++m_agendaReads;
            m_agendaOwnAddresses = ownAddresses;
            return AgendaReading{m_agenda, {}};
        };
        peers.post = [this](QString, QMap<QString, QString> fields, TrmnlEndpoint) {
            return m_display->post(std::move(fields));
        };
        // Stored before a test starts the loop, as scheduled pushes depend on it.
        enablePushes(true);
    }
    void cleanup()
    {
        // The service goes first because it was built on the fixture's store.
        m_service.reset();
        m_fixture.reset();
    }

    // The wait runs until 5 s after the appointment starts, but for at least 120 s and at most 900
    // s. 600 s away gives 605 s; 30 s away would give 35 s and is raised to 120; 20 minutes would
    // give 1205 s and is held at 900. An appointment that has begun does not shorten the wait.
    void theNextPushWaitsForTheFirstShownAppointment_data()
    {
        QTest::addColumn<qint64>("startsIn");
        QTest::addColumn<qint64>("waitMs");
        QTest::newRow("30 s away") << qint64(30) << qint64(120000);
        QTest::newRow("10 minutes away") << qint64(600) << qint64(605000);
        QTest::newRow("20 minutes away") << qint64(1200) << qint64(900000);
        QTest::newRow("already begun") << qint64(-60) << qint64(900000);
    }
    void theNextPushWaitsForTheFirstShownAppointment()
    {
        QFETCH(qint64, startsIn);
        QFETCH(qint64, waitMs);
        m_service->start();
        // The first push comes 20 s after the start, not at once.
        QCOMPARE(m_clock->waits, std::vector<std::chrono::milliseconds>{20000ms});
        // The appointment lies `startsIn` after the moment of the first push.
        m_agenda = {{m_clock->now.addMSecs(20000).addSecs(startsIn), u"Review"_qs}};
        m_clock->pass();
        // The second wait is asked for once the push is over, so its arrival also says that the
        // post has been made.
        QTRY_COMPARE(m_clock->waits.size(), std::size_t(2));
        QCOMPARE(m_display->posts.size(), std::size_t(1));
        QVERIFY(!m_display->posts.front().value(u"agenda"_qs).isEmpty());
        QCOMPARE(m_clock->waits.back(), std::chrono::milliseconds(waitMs));
        // The clock stands still between passes, so the recorded time equals now exactly.
        QCOMPARE(m_service->lastSent(), std::optional(m_clock->now));
    }

    void withoutAnAppointmentAheadTheLoopWaits900s()
    {
        m_calendarAllowed = false;
        // With access, this appointment would be 80 s away at the push and shorten the wait to 120
        // s. The 900 s below show that it played no part.
        m_agenda = {{m_clock->now.addSecs(100), u"Review"_qs}};
        m_service->start();
        m_clock->pass();
        QTRY_COMPARE(m_clock->waits.size(), std::size_t(2));
        QCOMPARE(m_clock->waits.back(), 900000ms);
        QCOMPARE(m_agendaReads, 0); // no calendar access: no calendar read
        QVERIFY(m_display->posts.front().value(u"agenda"_qs).isEmpty());
    }

    void theHiddenAgendaIsNotRead()
    {
        TrmnlPreferences prefs;
        prefs.enabled = true;
        prefs.hidden = {TrmnlBlock::agenda};
        prefs.save();
        // There is an appointment to read and access is granted, so a count of zero comes from the
        // hidden block alone.
        m_agenda = {{m_clock->now.addSecs(100), u"Review"_qs}};
        sendAndSettle();
        QCOMPARE(m_agendaReads, 0);
        QCOMPARE(m_display->posts.size(), std::size_t(1));
    }

    void withPushesOffTheLoopWakesAndSendsNothing()
    {
        enablePushes(false);
        m_service->start();
        m_clock->pass();
        // The loop keeps waiting while pushes are off, which lets it notice when they are switched
        // on again. Two rounds show that it does not stop after the first.
        QTRY_COMPARE(m_clock->waits.size(), std::size_t(2));
        m_clock->pass();
        QTRY_COMPARE(m_clock->waits.size(), std::size_t(3));
        QCOMPARE(m_clock->waits.back(), 900000ms);
        QVERIFY(m_display->posts.empty());
        sendAndSettle(); // "Send Now" pushes all the same
        QCOMPARE(m_display->posts.size(), std::size_t(1));
    }

    void aSecondStartReplacesTheLoop()
    {
        m_service->start();
        m_service->start();
        // The clock can't cancel a wait, so both are on record. The older callback has to find out
        // for itself that its loop was replaced.
        QCOMPARE(m_clock->waits, (std::vector<std::chrono::milliseconds>{20000ms, 20000ms}));
        m_clock->dues.front()(); // the first loop's wait ends in nothing
        QCOMPARE(m_clock->waits.size(), std::size_t(2));
        QVERIFY(!m_service->sending());
        // Fires the newer wait, the last on record, and this one does push.
        m_clock->pass();
        QTRY_COMPARE(m_clock->waits.size(), std::size_t(3));
        QCOMPARE(m_display->posts.size(), std::size_t(1));
    }

    void aTestInstanceNeitherLoopsNorSends()
    {
        // No endpoint is what marks a test instance. It is replaced after init, so start and send
        // must ask for it when they are called.
        m_service->peers().endpoint = [] { return std::optional<TrmnlEndpoint>(); };
        m_service->start();
        QVERIFY(!m_service->looping());
        QVERIFY(m_clock->waits.empty());
        m_service->send();
        // Checked without waiting: the refusal comes straight from send, before a push begins.
        QCOMPARE(m_service->error(), std::optional(TrmnlService::testInstanceMessage()));
        QVERIFY(!m_service->sending());
        QVERIFY(m_display->posts.empty());
    }

    // A missing, an empty and a foreign webhook lead to the same message, and nothing is posted
    // for them.
    void aMissingOrBrokenWebhookIsSaid_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::newRow("none") << std::optional<QString>();
        QTest::newRow("empty") << std::optional(QString());
        QTest::newRow("another host") << std::optional(
            QString(serviceWebhook).replace(u"display.example"_qs, u"evil.example"_qs));
    }
    void aMissingOrBrokenWebhookIsSaid()
    {
        QFETCH(std::optional<QString>, stored);
        m_webhook = stored;
        sendAndSettle();
        QCOMPARE(m_service->error(), std::optional(TrmnlService::noWebhookMessage()));
        QVERIFY(m_display->posts.empty());
    }

    void aPushAskedForWhileOneRunsIsDropped()
    {
        m_display->hold = true;
        m_service->send();
        // The signal is not kept for later. Released before the post has begun to wait for it, the
        // push would hang and the test would time out.
        QTRY_COMPARE(m_display->posts.size(), std::size_t(1));
        QVERIFY(m_service->sending());
        // Both requests come while the first push is held. They are not queued: after the release
        // the count of posts is still one.
        m_service->send();
        m_service->send();
        Q_EMIT m_display->released();
        QTRY_VERIFY(!m_service->sending());
        QCOMPARE(m_display->posts.size(), std::size_t(1));
        QVERIFY(m_service->lastSent());
    }

    void aFailureKeepsTheLastSuccessAndASuccessClearsTheError()
    {
        sendAndSettle();
        const std::optional<QDateTime> first = m_service->lastSent();
        QVERIFY(first);
        // Moves the time on, so the first success and a later one can be told apart.
        m_clock->now = m_clock->now.addSecs(60);
        m_display->answer = TrmnlOutcome::Kind::rejected;
        sendAndSettle();
        QCOMPARE(m_service->error(), std::optional(TrmnlService::sendFailedMessage()));
        // The failure sets the error but leaves the time of the last success as it was.
        QCOMPARE(m_service->lastSent(), first);
        m_display->answer = TrmnlOutcome::Kind::sent;
        sendAndSettle();
        QVERIFY(!m_service->error());
        QCOMPARE(m_service->lastSent(), std::optional(m_clock->now));
    }

    // The order matters for what is shown: sessions are refreshed and stale limits probed before
    // the limits are read, so the push carries the new values.
    void aPushRefreshesTheSessionsAndProbesStaleLimitsFirst()
    {
        DisplayOrders& orders = m_service->orders();
        QStringList steps;
        orders.refreshSessions = [&steps] { steps << u"sessions"_qs; };
        orders.probeLimitsIfStale = [&steps](const QDateTime& at) -> QCoro::Task<> {
            // The probe gets the push's own time, here the clock's start at 09:00 UTC.
            steps << u"probe at "_qs + at.toString(Qt::ISODate);
            co_return;
        };
        m_service->peers().readLimits = [&steps](const QDateTime&) {
            steps << u"limits"_qs; // on the I/O pool, after the probe has ended
            return TrmnlFields::LimitPair{};
        };
        sendAndSettle();
        QCOMPARE(steps, (QStringList{u"sessions"_qs, u"probe at 2026-03-10T09:00:00Z"_qs, u"limits"_qs}));
        // Both refer to the local steps, which ends with this test, while the service lives on
        // until cleanup.
        orders.refreshSessions = {};
        orders.probeLimitsIfStale = {};
    }

    void aPushPostsAllTheVariables()
    {
        sendAndSettle();
        QCOMPARE(m_display->posts.size(), std::size_t(1));
        QStringList expected = TrmnlFields::keys();
        // The map returns its keys sorted, so the expected list is sorted too. Equality then rules
        // out missing as well as extra variables.
        expected.sort();
        QCOMPARE(QStringList(m_display->posts.front().keys()), expected);
    }

    // The accounts change while the service runs: each push filters by the addresses of that moment.
    void eachPushReadsTheAgendaWithTheAccountsOfThatMoment()
    {
        QStringList own{u"me@example.org"_qs};
        // An optional, so that the mail answer can be withdrawn in the middle of the test.
        std::optional<test::MailAnswer> mail;
        // The function reads own when asked, so the change below needs no new registration.
        mail.emplace(m_fixture->store(), [&own] { return MailReading{true, own}; });
        sendAndSettle();
        QCOMPARE(m_agendaOwnAddresses, own);
        own = {u"me@example.org"_qs, u"work@example.com"_qs};
        sendAndSettle();
        QCOMPARE(m_agendaOwnAddresses, own);
        // With nobody left to answer, the next push gets an empty list and not the addresses of
        // the push before.
        mail.reset();
        sendAndSettle();
        QCOMPARE(m_agendaOwnAddresses, QStringList());
    }

    // The calendar's own reader: an appointment the user declined is left out once the address
    // that declined it belongs to an account, and shown again once it no longer does.
    void theDeclinedAppointmentFollowsTheAccounts()
    {
        test::writeFile(locations::supportDir() + u"/calendars/day.ics"_qs,
                        test::readFile(test::fixturePath(u"agenda/day.ics"_qs)));
        QVERIFY(AgendaSources::grantAccess());
        // A service of its own with its peers left alone, since the one from init would return
        // m_agenda instead of reading the file.
        TrmnlService service(m_fixture->store());
        QStringList own;
        const test::MailAnswer mail(m_fixture->store(), [&own] { return MailReading{false, own}; });
        const QDateTime now(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
        // Reads the agenda afresh and waits for the result. The moment stays the same, so just the
        // addresses can change what comes back.
        const auto titles = [&service, &now] {
            QCoro::Task<AgendaReading> reading = service.upcoming(now);
            QStringList out;
            for (const AgendaItem& item : QCoro::waitFor(reading).appointments)
                out << item.title;
            return out;
        };
        QVERIFY(titles().contains(u"Declined sync"_qs));
        own = {u"Me@Example.org"_qs};
        QVERIFY(!titles().contains(u"Declined sync"_qs));
        // The appointment returns with an unrelated address, so the filter's earlier result is not
        // remembered.
        own = {u"other@example.net"_qs};
        QVERIFY(titles().contains(u"Declined sync"_qs));
    }

private:
    // Saves a fresh set of preferences, which also resets hidden blocks and the order to their
    // defaults.
    void enablePushes(bool on)
    {
        TrmnlPreferences prefs;
        prefs.enabled = on;
        prefs.save();
    }
    void sendAndSettle()
    {
        m_service->send();
        // sending() is true as soon as send returns, even for a push that will fail on its
        // webhook. A failed check in here leaves this helper, not the test that called it.
        QVERIFY(m_service->sending());
        QTRY_VERIFY(!m_service->sending());
    }

    // Members are destroyed in reverse order, so the service would go before the display, the
    // clock and the store it works with.
    std::unique_ptr<test::StoreFixture> m_fixture;
    std::unique_ptr<TestClock> m_clock;
    std::unique_ptr<TestDisplay> m_display;
    std::unique_ptr<TrmnlService> m_service;
    std::vector<AgendaItem> m_agenda;
    int m_agendaReads = 0;
    QStringList m_agendaOwnAddresses;
    bool m_calendarAllowed = true;
    std::optional<QString> m_webhook;
};

TAVRIN_TEST(TrmnlServiceTest)
#include "TrmnlServiceTest.moc"
