/*
 * Checks the rows built for the session list and the page of a single session as the store behind
 * it changes. The list tests need no store or widget: they fill the inputs, build the rows once
 * and compare first the titles in order, then fields of single rows. The page test puts sessions
 * and peeks into the store one after the other and reads the page's labels again after each
 * change. Session times count back from one fixed moment.
 */
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Quotation.h"
#include "Tavrin/Usage/Views/SessionPage.h"
#include "Tavrin/Usage/Views/SessionsListRows.h"
#include "tests/Tavrin/Usage/UsageOf.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/shell/ShellFixture.h"

#include <QTimeZone>
#include <QtTest>

using namespace tavrin;

namespace {

using Status = ClaudeSession::Status;

// The list tests pass this as now, so relative times such as "2 minutes ago" come out the same on
// every run.
QDateTime viewsNow()
{
    return QDateTime(QDate(2026, 3, 2), QTime(12, 0), QTimeZone::utc());
}

ClaudeSession viewsSession(const QString& sessionId, qint32 pid, Status status, const QString& cwd)
{
    ClaudeSession session;
    session.sessionId = sessionId;
    session.pid = pid;
    session.status = status;
    session.cwd = cwd;
    // The last part of the path: "/w/wait" gives "wait". A path ending in a slash would give an
    // empty name.
    session.name = cwd.section(u'/', -1);
    // 120 seconds before noon is 11:58, which the subtitles show as "2 minutes ago".
    session.statusSince = viewsNow().addSecs(-120);
    return session;
}

// Headings are rows too, so comparing this list checks the grouping and the order at once.
QStringList rowTitles(const std::vector<ListRow>& rows)
{
    QStringList titles;
    for (const ListRow& row : rows)
        titles << row.title;
    return titles;
}

// The pointer leads into the caller's vector and holds only while that vector lives unchanged. It
// is null when no row has the key, so check it before use.
const ListRow* rowKeyed(const std::vector<ListRow>& rows, const QString& key)
{
    for (const ListRow& row : rows) {
        if (row.key == key)
            return &row;
    }
    return nullptr;
}

// Searches the page at every depth and reads the labels as they are now; call it again after a
// change.
QStringList labelTexts(const QWidget& page)
{
    QStringList texts;
    for (const KitLabel* label : page.findChildren<KitLabel*>())
        texts << (label->accessibleName().isEmpty() ? label->text() : label->accessibleName()); // paragraphs: plain
    return texts;
}

} // namespace

class SessionsViewsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void groupsWaitingWorkingIdle()
    {
        SessionsListRows::Inputs inputs;
        inputs.now = viewsNow();
        inputs.sessions = {viewsSession(u"w"_qs, 1, Status::Waiting, u"/w/wait"_qs),
                           viewsSession(u"orch"_qs, 2, Status::Busy, u"/w/orchestrator"_qs),
                           viewsSession(u"b"_qs, 3, Status::Busy, u"/w/busy"_qs),
                           viewsSession({}, 4711, Status::Unknown, u"/w/odd"_qs)};
        // Session "orch" is busy, yet this id keeps it out of the Working group, where only "busy"
        // is expected.
        inputs.orchestratorId = u"orch"_qs;
        SessionPeek peek;
        peek.pending = u"Bash: rm -rf build"_qs;
        // Peeks are keyed by session id, which ties this pending command to the waiting row.
        inputs.peeks.insert(u"w"_qs, peek);

        const std::vector<ListRow> rows = SessionsListRows::rows(inputs);
        QCOMPARE(rowTitles(rows),
                 (QStringList{u"Orchestrator"_qs, u"Ask the Orchestrator"_qs, u"Waiting for you"_qs, u"wait"_qs,
                              u"Working"_qs, u"busy"_qs, u"Idle"_qs, u"odd"_qs}));
        const ListRow* waiting = rowKeyed(rows, u"ses:w"_qs);
        QVERIFY(waiting);
        QCOMPARE(waiting->mono, u"Bash: rm -rf build"_qs);
        QCOMPARE(waiting->trailing, u"waiting"_qs);
        QVERIFY(waiting->trailingAlert);
        QVERIFY(!waiting->mark); // its folder belongs to no project
        QCOMPARE(waiting->subtitle, u"wait · waiting for you 2 minutes ago"_qs);
        // This session has no id, so its key and route are made from the pid: 4711 gives
        // "ses:pid-4711". Its unknown status puts it under Idle.
        const ListRow* odd = rowKeyed(rows, u"ses:pid-4711"_qs);
        QVERIFY(odd);
        QCOMPARE(odd->route, u"ses:pid-4711"_qs);
        QCOMPARE(odd->subtitle, u"odd · status unknown 2 minutes ago"_qs);
        QVERIFY(odd->mono.isEmpty());
        QVERIFY(odd->trailing.isEmpty());
        QCOMPARE(rows[1].subtitle, u"Also open in the Claude app. Here: ask about sessions, brain and projects."_qs);
    }

    // Qt Test runs the test of the same name once for each row here; the column names must match
    // those fetched there.
    void onlyTheOrchestratorRuns_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("idle")
            << false << u"Ask what needs you, which sessions can go, where each one stands. It reads; you send."_qs;
        QTest::newRow("thinking") << true << u"thinking…"_qs;
    }

    void onlyTheOrchestratorRuns()
    {
        QFETCH(bool, busy);
        QFETCH(QString, subtitle);
        SessionsListRows::Inputs inputs;
        inputs.now = viewsNow();
        inputs.orchestratorBusy = busy;
        const std::vector<ListRow> rows = SessionsListRows::rows(inputs);
        QCOMPARE(rowTitles(rows),
                 (QStringList{u"Orchestrator"_qs, u"Ask the Orchestrator"_qs,
                              u"No other Claude Code session is running."_qs}));
        QCOMPARE(rows[1].subtitle, subtitle);
        QCOMPARE(rows[1].route, u"orchestrator"_qs);
        // The line standing in for the missing sessions is a row of its own kind, placed after the
        // Orchestrator's.
        QCOMPARE(rows[2].kind, ListRow::Kind::empty);
        QCOMPARE(rows[2].icon, u"moon.zzz"_qs);
    }

    void aWaitingSessionsPage()
    {
        test::ShellFixture fixture(test::ShellFixture::Features::None);
        test::usageOf(fixture.store()); // the slice the pages read
        ClaudeSession session = viewsSession(u"s1"_qs, 10, Status::Waiting, u"/w/beta"_qs);
        session.entrypoint = u"claude-desktop"_qs;
        test::usageOf(fixture.store()).set(&UsageState::claudeSessions, std::vector<ClaudeSession>{session});
        SessionPage page(fixture.store(), u"s1"_qs);
        QStringList texts = labelTexts(page);
        QVERIFY2(
            texts.contains(
                u"Only you can answer it — open it in the Claude app. A message does not resolve a question or a permission prompt."_qs),
            qPrintable(texts.join(u" | "_qs)));
        QVERIFY(!page.findChild<KitLabel*>(u"asksToRun"_qs)); // no peek yet

        // The peek arrives: the page follows the store.
        SessionPeek peek;
        peek.pending = u"Bash: make deploy"_qs;
        peek.lastPrompt = u"Deploy it"_qs;
        peek.lastAnswer = u"See [the log](https://example.com/log)."_qs;
        test::usageOf(fixture.store()).set(&UsageState::sessionPeeks, QHash<QString, SessionPeek>{{u"s1"_qs, peek}});
        // Nothing waits between the change and this lookup, so the page must have its new label by
        // the time the store's set returns.
        const KitLabel* asks = page.findChild<KitLabel*>(u"asksToRun"_qs);
        QVERIFY(asks);
        QCOMPARE(asks->text(), u"Asks to run: Bash: make deploy"_qs);
        QCOMPARE(page.findChildren<Quotation*>().size(), 2);

        // The session ends.
        test::usageOf(fixture.store()).set(&UsageState::claudeSessions, std::vector<ClaudeSession>{});
        // Old labels still parented to the page would be found as well, so the comparison with a
        // single text also proves that they are gone.
        texts = labelTexts(page);
        QCOMPARE(texts, QStringList{u"This session has ended."_qs});
    }
};

TAVRIN_TEST(SessionsViewsTest)

#include "SessionsViewsTest.moc"
