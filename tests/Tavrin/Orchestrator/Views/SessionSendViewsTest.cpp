/*
 * Drives the session page and the sessions list over a store with the usage and orchestrator
 * slices, and compares what their widgets say. A test writes session files, fills the usage slice
 * from them or by hand, and builds the page with sessionPage(), whose sections come from the
 * registry. A click or a call on the OrchestratorStore then starts a send, which the scripted fake
 * `claude` answers. The sessions and transcripts folders are shared by the tests through
 * environment variables, so cleanup() empties them after each one.
 */
#include "Tavrin/DesignKit/GrowingTextField.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Quotation.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Orchestrator/Orchestrator.h"
#include "Tavrin/Orchestrator/OrchestratorStore.h"
#include "Tavrin/Orchestrator/Views/OrchestratorViews.h"
#include "Tavrin/Usage/UsageStore.h"
#include "Tavrin/Usage/Views/SessionPage.h"
#include "Tavrin/Usage/Views/SessionsList.h"
#include "common/LiveReach.h"
#include "tests/Tavrin/AI/AgentFixtures.h"
#include "tests/Tavrin/Usage/Sessions/PeekLines.h"
#include "tests/Tavrin/Usage/UsageOf.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/shell/ShellFixture.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using test::ShellFixture;

namespace {

// Stands in the session file, in the ClaudeSession and, with `uds:` before it, in the scripted
// messenger lines. They have to name the same socket for a send to count as gone to this session.
const QString sendSocket = u"/run/atlas.sock"_qs;

// A running session "atlas" (this test's own process) in the sessions folder, with a transcript.
ClaudeSession writeSendSession(const QString& sessions, const QString& socket)
{
    // The pid belongs to the running test, so the file names a process that surely exists for as
    // long as the test looks at it.
    const QJsonObject file{{u"pid"_qs, qint64(QCoreApplication::applicationPid())},
                           {u"sessionId"_qs, u"atlas-1"_qs},
                           {u"name"_qs, u"atlas"_qs},
                           {u"cwd"_qs, u"/home/me/dev/atlas"_qs},
                           {u"status"_qs, u"busy"_qs},
                           {u"messagingSocketPath"_qs, socket}};
    test::writeFile(sessions + u"/atlas-1.json"_qs, QJsonDocument(file).toJson());
    // The same values again as a ClaudeSession, for tests that set the usage slice by hand and do
    // not read the folder. A field changed in the file above needs the same change here, or the
    // two ways of filling the slice drift apart.
    ClaudeSession session;
    session.pid = qint32(QCoreApplication::applicationPid());
    session.sessionId = u"atlas-1"_qs;
    session.name = u"atlas"_qs;
    session.cwd = u"/home/me/dev/atlas"_qs;
    session.status = ClaudeSession::Status::Busy;
    session.socket = socket;
    return session;
}

QString transcriptOf(const QString& transcripts)
{
    // The folder is the session's cwd with each slash turned into a dash: /home/me/dev/atlas
    // becomes -home-me-dev-atlas. The file is named after the session id. Both follow the values
    // in writeSendSession() and have to change with them.
    return transcripts + u"/-home-me-dev-atlas/atlas-1.jsonl"_qs;
}

QString stamp(const QDateTime& moment)
{
    // Milliseconds are kept so that moments within one second still sort in order, and UTC makes
    // them comparable whatever the machine's time zone is.
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

QPushButton* sendButton(QWidget& page, const QString& text)
{
    // The whole caption has to match, so a button renamed in the view needs its new text in the
    // tests too.
    for (QPushButton* button : page.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// The nearest mark of the live link's reach on the widget's way up.
liveReach::Mark reachOf(const QWidget* widget)
{
    // The walk starts at the widget itself, so a mark on the button wins over one on the section
    // around it. A widget without any mark up to its window gives `none`.
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        if (const liveReach::Mark mark = liveReach::markOf(at); mark != liveReach::Mark::none)
            return mark;
    }
    return liveReach::Mark::none;
}

QString sendStateLine(QWidget& page)
{
    // A missing line and a hidden one both give an empty string. isVisibleTo() is needed because
    // the tests never show the page: isVisible() would be false for every label on it.
    const auto* line = page.findChild<KitLabel*>(u"sendState"_qs);
    return line && line->isVisibleTo(&page) ? line->text() : QString();
}

// Every label's words on the page, paragraphs by their plain text.
QStringList sendPageTexts(QWidget& page)
{
    // Hidden labels are collected as well, so finding words here proves that a label holds them,
    // not that it can be seen. Where that matters, the tests ask isVisibleTo() themselves.
    QStringList texts;
    for (const KitLabel* label : page.findChildren<KitLabel*>())
        texts << (label->accessibleName().isEmpty() ? label->text() : label->accessibleName());
    return texts;
}

// Whether a label on the page holds these words (a quotation holds them in rich text).
bool sendPageShows(QWidget& page, const QString& words)
{
    // The list is kept in a variable so that both iterators come from the same one; two calls
    // would give iterators of two different lists.
    const QStringList texts = sendPageTexts(page);
    return std::any_of(texts.cbegin(), texts.cend(), [&words](const QString& text) { return text.contains(words); });
}

// The session's page as the window makes it, with the parts the orchestrator's views add.
std::unique_ptr<SessionPage> sessionPage(ShellFixture& fixture, const QString& id,
                                         std::chrono::milliseconds watchInterval = ReplyWatch::defaultInterval)
{
    // The views are registered before the page is made, so that the registry has the
    // orchestrator's sections by the time the page asks for them.
    registerOrchestratorViews(fixture.registry(), fixture.registry().attachSlice<UsageStore>());
    MainRegistry& registry = fixture.registry();
    // The page keeps a callback that refers to the fixture's registry, and it reads the fixture's
    // store. The fixture therefore has to outlive the page, which the tests ensure by declaring it
    // first.
    return std::make_unique<SessionPage>(
        fixture.store(), id, nullptr, watchInterval,
        [&registry](const QString& session) { return registry.sections().make(CompositePage::Session, session); });
}

} // namespace

// The session page's "Send a message" and the sessions list's orchestrator entry, over a store
// with the orchestrator slice, the fake `claude` as the messenger and a sessions folder and
// transcripts of the test's own.
class SessionSendViewsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_sessions;
    QTemporaryDir m_transcripts;

    QString sendBin() const { return test::homeDir() + u"/send-bin"_qs; }

private Q_SLOTS:
    void initTestCase()
    {
        // The folder has to exist before the link is made, since QFile::link() creates no folders.
        QDir().mkpath(sendBin());
        QFile::link(test::fakeClaude(), sendBin() + u"/claude"_qs);
        // The folder with the link stands first, so that a search in order meets the fake before
        // any installed `claude`.
        qputenv("TAVRIN_TOOL_PATH", (sendBin() + u":/usr/bin:/bin"_qs).toUtf8());
        qputenv("BRUMMHOLT_SESSIONS_DIR", m_sessions.path().toUtf8());
        qputenv("BRUMMHOLT_TRANSCRIPTS_DIR", m_transcripts.path().toUtf8());
    }
    void cleanupTestCase()
    {
        // Whatever runs later in this process would otherwise be pointed at folders that go away
        // with this object's QTemporaryDir members.
        qunsetenv("BRUMMHOLT_SESSIONS_DIR");
        qunsetenv("BRUMMHOLT_TRANSCRIPTS_DIR");
    }
    void cleanup()
    {
        // The folders are removed and made again under the same path, so the environment variables
        // set once in initTestCase() stay right. A session file or transcript left behind would
        // show up in the next test's readings.
        QDir(m_sessions.path()).removeRecursively();
        QDir().mkpath(m_sessions.path());
        QDir(m_transcripts.path()).removeRecursively();
        QDir().mkpath(m_transcripts.path());
    }

    void theSendControls_data()
    {
        QTest::addColumn<QString>("socket");
        QTest::addColumn<QString>("typed");
        // `send` is whether the Send button is to be enabled, `presets` the same for the two
        // buttons with ready-made messages. They are separate because the presets need no typed
        // words, only a session that can be reached.
        QTest::addColumn<bool>("send");
        QTest::addColumn<bool>("presets");
        QTest::newRow("nothing typed") << sendSocket << QString() << false << true;
        QTest::newRow("words") << sendSocket << u"rebase please"_qs << true << true;
        QTest::newRow("spaces only") << sendSocket << u"   "_qs << false << true;
        QTest::newRow("line breaks only") << sendSocket << u"\n\n"_qs << true << true;
        // Without a socket there is nowhere to send to, so the typed words do not help and the
        // presets are off as well.
        QTest::newRow("no socket") << QString() << u"rebase please"_qs << false << false;
    }
    void theSendControls()
    {
        QFETCH(QString, socket);
        QFETCH(QString, typed);
        QFETCH(bool, send);
        QFETCH(bool, presets);
        ShellFixture fixture(ShellFixture::Features::None);
        test::usageOf(fixture.store()); // the slice the pages read
        fixture.store().attach<OrchestratorStore>(fixture.store().attachOnce<UsageStore>());
        const ClaudeSession session = writeSendSession(m_sessions.path(), socket);
        // The slice is set directly, so the page finds atlas-1 without a reading of the sessions
        // folder.
        test::usageOf(fixture.store()).set(&UsageState::claudeSessions, std::vector<ClaudeSession>{session});
        const std::unique_ptr<SessionPage> shown = sessionPage(fixture, u"atlas-1"_qs);
        SessionPage& page = *shown;
        auto* field = page.findChild<GrowingTextField*>(u"sessionMessage"_qs);
        QVERIFY(field);
        QCOMPARE(field->placeholderText(), u"Your words, sent as they are"_qs);
        // The buttons are compared right after this call with no waiting, so they have to follow
        // the field's change directly and not in a later turn of the event loop.
        field->setPlainText(typed);
        QCOMPARE(sendButton(page, u"Send"_qs)->isEnabled(), send);
        QCOMPARE(sendButton(page, u"Ask for Status"_qs)->isEnabled(), presets);
        QCOMPARE(sendButton(page, u"Save and Hand Over"_qs)->isEnabled(), presets);
        QCOMPARE(sendButton(page, u"Ask for Status"_qs)->toolTip(),
                 u"Please tell me your status in one sentence: what you are doing and what you need."_qs);
        QVERIFY(sendPageTexts(page).contains(
            u"The message goes word for word to this session, as a note from another session. It can decline it, "
            u"and it never answers a question or a permission prompt in your place."_qs));
        QCOMPARE(sendStateLine(page), QString()); // nothing sent yet
        // What sends to the session at once is out of the live link's reach, the presets too.
        for (const QString& control : {u"Send"_qs, u"Ask for Status"_qs, u"Save and Hand Over"_qs})
            QCOMPARE(reachOf(sendButton(page, control)), liveReach::Mark::sends);
    }

    // What the messenger made of the typed words decides the line; only a failure gives them back.
    void aTypedMessageGoesOut_data()
    {
        // `stream` is what the fake messenger prints, `line` the start of the state line once it
        // is done, and `fieldAfter` what the message field holds in the end.
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("fieldAfter");
        // The two leading spaces and the line break at the end tell the typed text from the
        // trimmed words that are sent. A field that got the trimmed words back after a failure
        // would not match.
        const QString typed = u"  Please rebase on main.\n"_qs;
        const QString words = u"Please rebase on main."_qs;
        // The messenger's own message line carries the same words to the same socket, so the send
        // is confirmed. Only the start of the line is given because more text follows it, ending
        // in the quoted words.
        QTest::newRow("sent word for word")
            << test::claudeSendMessageLine(u"uds:"_qs + sendSocket, words) + test::claudeResultLine(u"sent"_qs)
            << u"Sent "_qs << QString();
        // With no message line in the stream nothing shows which words were passed on, so the page
        // claims less: “Relayed”, not “Sent”. It still counts as gone out and the field stays
        // empty.
        QTest::newRow("relayed, words not shown") << test::claudeResultLine(u"Sent."_qs) << u"Relayed "_qs << QString();
        // The result says “sent”, but the message line holds “Rebase!” in place of “Please rebase
        // on main.”. The words that went out decide, so this is a failure and the typed text
        // returns.
        QTest::newRow("reworded") << test::claudeSendMessageLine(u"uds:"_qs + sendSocket, u"Rebase!"_qs)
                + test::claudeResultLine(u"sent"_qs)
                                  << u"Not sent: The messenger changed the message: “Rebase!”"_qs << typed;
        // Again no message line, as in the relayed row, but the result reports a problem. Its text
        // becomes the reason after “Not sent: ”.
        QTest::newRow("failed") << test::claudeResultLine(u"No such socket."_qs) << u"Not sent: No such socket."_qs
                                << typed;
    }
    void aTypedMessageGoesOut()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QString, line);
        QFETCH(QString, fieldAfter);
        // The pause of 0.3 seconds keeps the send under way long enough for the checks on “Sending
        // …” and on the disabled buttons. Without it the answer could arrive before they run.
        test::FakeClaudeScript claude({{u"1.jsonl"_qs, stream}, {u"1.sleep"_qs, "0.3"}});
        ShellFixture fixture(ShellFixture::Features::None);
        test::usageOf(fixture.store()); // the slice the pages read
        auto& orchestrator = fixture.store().attach<OrchestratorStore>(fixture.store().attachOnce<UsageStore>());
        const ClaudeSession session = writeSendSession(m_sessions.path(), sendSocket);
        test::usageOf(fixture.store()).set(&UsageState::claudeSessions, std::vector<ClaudeSession>{session});
        const std::unique_ptr<SessionPage> shown = sessionPage(fixture, u"atlas-1"_qs);
        SessionPage& page = *shown;
        auto* field = page.findChild<GrowingTextField*>(u"sessionMessage"_qs);
        const QString typed = u"  Please rebase on main.\n"_qs;
        field->setPlainText(typed);

        sendButton(page, u"Send"_qs)->click();

        QCOMPARE(field->text(), QString()); // cleared at once
        QTRY_COMPARE(sendStateLine(page), u"Sending …"_qs);
        QVERIFY(!sendButton(page, u"Ask for Status"_qs)->isEnabled());
        // Send is off for an empty field anyway, so the field needs words here: only then does a
        // disabled button show that the running send holds it back.
        field->setPlainText(u"next"_qs);
        QVERIFY(!sendButton(page, u"Send"_qs)->isEnabled()); // one message at a time
        // Left in place, “next” would still be there when the outcome is checked, and the rows
        // that expect an empty field would fail.
        field->clear();
        // Waits on the store's record and not on the label, so the end of the send is seen
        // whatever its outcome. The state line is then compared at once and has to be up to date
        // with the store; the field gets a further wait.
        QTRY_VERIFY_WITH_TIMEOUT(
            orchestrator.sessionSends().value(u"atlas-1"_qs).state.kind != SessionSend::State::Kind::sending, 20000);
        QVERIFY2(sendStateLine(page).startsWith(line), qPrintable(sendStateLine(page)));
        QTRY_COMPARE(field->text(), fieldAfter);
        QVERIFY(sendButton(page, u"Ask for Status"_qs)->isEnabled());
        // An empty `fieldAfter` marks the rows whose message left: true for sent and relayed,
        // false for reworded and failed.
        const bool wentOut = fieldAfter.isEmpty();
        // Compared in both directions: the note about waiting for a reply has to appear after a
        // message that went out and must be absent after a failure.
        QCOMPARE(sendPageTexts(page).contains(
                     u"No reply yet — this page reads the session’s log again every few seconds."_qs),
                 wentOut);
        // The relayed row passes here too, so the quotation comes from the words handed over, in
        // trimmed form, and not from the messenger's stream.
        if (wentOut)
            QVERIFY(sendStateLine(page).endsWith(u": “Please rebase on main.”"_qs));
        // The messenger was handed the trimmed words for that session's socket.
        QVERIFY(claude.calls().value(0).value(u"stdin"_qs).toString().contains(u"<<<Please rebase on main.>>>"_qs));
    }

    // A message one character past the cap on handed texts is refused whole before the
    // messenger or the record sees it: the section says so and the words stay in the field.
    void aMessagePastTheCapIsRefusedWhole()
    {
        // The fake has a good answer ready, so a message that slipped past the cap would be
        // recorded as a call and the check for no calls would catch it.
        test::FakeClaudeScript claude({{u"1.jsonl"_qs, test::claudeResultLine(u"Sent."_qs)}});
        ShellFixture fixture(ShellFixture::Features::None);
        test::usageOf(fixture.store()); // the slice the pages read
        auto& orchestrator = fixture.store().attach<OrchestratorStore>(fixture.store().attachOnce<UsageStore>());
        const ClaudeSession session = writeSendSession(m_sessions.path(), sendSocket);
        test::usageOf(fixture.store()).set(&UsageState::claudeSessions, std::vector<ClaudeSession>{session});
        const std::unique_ptr<SessionPage> shown = sessionPage(fixture, u"atlas-1"_qs);
        SessionPage& page = *shown;
        auto* field = page.findChild<GrowingTextField*>(u"sessionMessage"_qs);
        // The cap is 65,536, which would still be allowed, so 65,537 is the smallest refused
        // length. Each “m” is one byte in UTF-8, so the text is equally long in characters and in
        // bytes.
        const QString typed(65537, u'm');
        field->setPlainText(typed);

        sendButton(page, u"Send"_qs)->click();

        // Looked up straight after the click, without waiting: the refusal is decided within the
        // click and involves no process.
        const auto* refusal = page.findChild<KitLabel*>(u"sessionMessageRefusal"_qs);
        QVERIFY(refusal && refusal->isVisibleTo(&page));
        QCOMPARE(refusal->text(),
                 u"⚠️ Not sent — too long (65,537 characters, at most 65,536). Your words are still here."_qs);
        QCOMPARE(field->text(), typed);
        // No record at all, unlike a failed send, which leaves one with its reason. That is also
        // why the state line stays empty and the refusal has a label of its own.
        QCOMPARE(orchestrator.sessionSend(u"atlas-1"_qs), std::nullopt);
        QCOMPARE(sendStateLine(page), QString());
        QVERIFY(claude.calls().isEmpty());
    }

    // The page reads the session again only while a message to it is on record, and then
    // shows the session's first answer after the message; what is typed meanwhile stays.
    void theReplyShowsOnceTheLogHasIt()
    {
        test::FakeClaudeScript claude({{u"1.jsonl"_qs,
                                        test::claudeSendMessageLine(u"uds:"_qs + sendSocket, u"Status?"_qs)
                                            + test::claudeResultLine(u"sent"_qs)}});
        ShellFixture fixture(ShellFixture::Features::None);
        test::usageOf(fixture.store()); // the slice the pages read
        auto& orchestrator = fixture.store().attach<OrchestratorStore>(fixture.store().attachOnce<UsageStore>());
        writeSendSession(m_sessions.path(), sendSocket);
        // Here the slice is filled by reading the sessions folder, so the file written above has
        // to be there first.
        test::usageOf(fixture.store()).refreshClaudeSessions();
        // The old question lies 60 seconds back and “Built.” 59 seconds back, so neither can pass
        // for an answer to a message sent during the test.
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-60); // all before the message
        test::writeFile(transcriptOf(m_transcripts.path()), test::peek::userSays(u"Build it"_qs, stamp(start)));
        // 40 ms between passes instead of the default, so that several passes fit into a short
        // wait.
        const std::unique_ptr<SessionPage> shown = sessionPage(fixture, u"atlas-1"_qs, std::chrono::milliseconds(40));
        SessionPage& page = *shown;
        // The log may grow only after this first reading. Otherwise the reading itself could pick
        // up “Built.” and the check below that nothing was read again would fail.
        QTRY_VERIFY(test::usageOf(fixture.store()).state().sessionPeeks.contains(u"atlas-1"_qs)); // the first reading
        auto* field = page.findChild<GrowingTextField*>(u"sessionMessage"_qs);
        field->setPlainText(u"half a thought"_qs);

        // No message on record: the passes read nothing, however the log grows.
        test::writeFile(transcriptOf(m_transcripts.path()),
                        test::peek::userSays(u"Build it"_qs, stamp(start))
                            + test::peek::assistantSays(u"Built."_qs, stamp(start.addSecs(1))));
        // The page's passes tell of none that read nothing: seven of them (40 ms apart) are let run.
        QTest::qWait(300);
        // “Built.” is in the file by now, so an empty lastAnswer shows that the passes left the
        // log alone.
        QVERIFY(!test::usageOf(fixture.store()).state().sessionPeeks.value(u"atlas-1"_qs).lastAnswer);

        // Sent through the store and not through the field, so the half-typed text is not touched
        // by the send itself. The folder holds a single session file, so the first session is
        // atlas.
        orchestrator.sendToSession(test::usageOf(fixture.store()).state().claudeSessions.front(), u"Status?"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(sendStateLine(page).startsWith(u"Sent "_qs), 20000);
        QTRY_VERIFY(sendPageTexts(page).contains(
            u"No reply yet — this page reads the session’s log again every few seconds."_qs));

        // The times are set from the recorded moment of sending, not from the clock: the question
        // lands one second after it and the answer two, so both surely count as later than the
        // message.
        const QDateTime answered = orchestrator.sessionSends().value(u"atlas-1"_qs).sentAt.addSecs(2);
        // The file is written anew with the old entries in front, as a grown log would look. The
        // page thus has to pass over the earlier “Built.” and pick the answer that follows the
        // message.
        test::writeFile(transcriptOf(m_transcripts.path()),
                        test::peek::userSays(u"Build it"_qs, stamp(start))
                            + test::peek::assistantSays(u"Built."_qs, stamp(start.addSecs(1)))
                            + test::peek::userSays(u"Status?"_qs, stamp(answered.addSecs(-1)))
                            + test::peek::assistantSays(u"Rebasing, then the suite."_qs, stamp(answered)));
        QTRY_VERIFY_WITH_TIMEOUT(sendPageShows(page, u"Rebasing, then the suite."_qs), 20000);
        const QStringList texts = sendPageTexts(page);
        QVERIFY2(std::any_of(texts.cbegin(), texts.cend(),
                             [](const QString& text) { return text.startsWith(u"Reply "_qs); }),
                 qPrintable(texts.join(u" | "_qs)));
        QVERIFY(!sendPageShows(page, u"No reply yet"_qs));
        // The same widget, not just one with equal text: a section rebuilt on each reading would
        // give another pointer, and a person would lose the cursor while typing.
        QCOMPARE(page.findChild<GrowingTextField*>(u"sessionMessage"_qs), field);
        QCOMPARE(field->text(), u"half a thought"_qs);
    }

    // The list leaves the orchestrator's own session out and says when the orchestrator thinks.
    void theListKnowsTheOrchestrator()
    {
        // The half second keeps the orchestrator busy long enough for the checks on “thinking…”.
        test::FakeClaudeScript claude(
            {{u"1.jsonl"_qs, test::claudeResultLine(u"Alles ruhig."_qs)}, {u"1.sleep"_qs, "0.5"}});
        ShellFixture fixture(ShellFixture::Features::None);
        test::usageOf(fixture.store()); // the slice the pages read
        auto& orchestrator = fixture.store().attach<OrchestratorStore>(fixture.store().attachOnce<UsageStore>());
        writeSendSession(m_sessions.path(), sendSocket);
        const QJsonObject own{{u"pid"_qs, qint64(QCoreApplication::applicationPid())},
                              {u"sessionId"_qs, u"orch-1"_qs},
                              {u"name"_qs, u"orchestrator"_qs},
                              {u"cwd"_qs, Orchestrator::folder()},
                              {u"status"_qs, u"idle"_qs}};
        test::writeFile(m_sessions.path() + u"/orch-1.json"_qs, QJsonDocument(own).toJson());
        test::usageOf(fixture.store()).refreshClaudeSessions();
        // Built after the refresh, so its rows can be compared without waiting for a change in the
        // store.
        SessionsList list(fixture.store());

        const SessionsListRows::Inputs inputs = SessionsList::inputsOf(fixture.store());
        QCOMPARE(inputs.orchestratorId, std::optional(u"orch-1"_qs));
        QVERIFY(!inputs.orchestratorBusy);
        // The orchestrator's own session has no row of its own; its entry says it runs.
        QCOMPARE(list.texts(),
                 (QStringList{u"Orchestrator"_qs, u"Ask the Orchestrator"_qs,
                              u"Also open in the Claude app. Here: ask about sessions, brain and projects."_qs,
                              u"Working"_qs, u"atlas"_qs, u"atlas · working "_qs}));

        orchestrator.askOrchestrator(u"What needs me?"_qs);
        QTRY_VERIFY(orchestrator.orchestratorBusy());
        QVERIFY(SessionsList::inputsOf(fixture.store()).orchestratorBusy);
        // Row 0 is the “Orchestrator” heading and row 1 the entry below it. The model is read anew
        // on each call, so the same function serves for the busy and the idle state.
        const auto subtitle = [&list] { return list.rows().index(1, 0).data(RowListModel::SubtitleRole).toString(); };
        QCOMPARE(subtitle(), u"thinking…"_qs);
        // The subtitle has to return by itself once the answer is in; nothing here refreshes the
        // list.
        QTRY_VERIFY_WITH_TIMEOUT(!orchestrator.orchestratorBusy(), 20000);
        QCOMPARE(subtitle(), u"Also open in the Claude app. Here: ask about sessions, brain and projects."_qs);
    }
};

// The .moc file has to be included below the class because a class with Q_OBJECT is defined in
// this source file and not in a header.
TAVRIN_TEST(SessionSendViewsTest)

#include "SessionSendViewsTest.moc"
