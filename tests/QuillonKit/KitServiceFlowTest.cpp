/*
 * Runs a whole kit over its real network transport against a fake service, and judges it by the
 * requests that arrive and the state that is left. Most tests script the answers, store a sign-in,
 * start the kit, queue a report or call the session, and then flush. The order matters: a stored
 * sign-in has to be there before the start, and answers before the request that uses them. Time is
 * the fixture's clock, so waits are passed by advancing it. Work on the kit goes through onKit,
 * which hands the result back to the test.
 */
#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/Storage/PersistedAuth.h"
#include "QuillonKit/Wire/URLSessionTransport.h"
#include "tests/QuillonKit/FakeTesterService.h"
#include "tests/QuillonKit/KitAnswers.h"
#include "tests/QuillonKit/KitFixture.h"
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using tavrin::test::StubReply;

namespace {

StubReply ok(const QByteArray& body, int delayMs = 0)
{
    return StubReply{200, body, {}, delayMs};
}

// Puts a finished sign-in into storage. It is called before start, so the kit begins with the
// token "tok" and the tests can tell it from one gained later.
void signedIn(KitFixture& kit)
{
    kit.store(kit.keyOf(u"auth."_qs),
              PersistedAuth{u"tok"_qs, u"tester-7"_qs, u"KESTREL-BIRCHAM"_qs, u"proj-1"_qs}.toJson());
}

// Puts a report with one screenshot into the outbox and returns its local id. The tests use that
// id to ask for the row's status and to recognise the idempotency key on the wire.
QString queueReport(KitFixture& kit, const QByteArray& attachment)
{
    return kit.onKit([k = kit.kit, attachment]() -> QCoro::Task<QString> {
        OutboxAttachment shot;
        shot.fileName = u"shot.png"_qs;
        shot.fileType = u"screenshot"_qs;
        shot.mimeType = u"image/png"_qs;
        shot.data = attachment;
        co_return k->reports().outbox().enqueue(u"bug_report"_qs, R"({"title":"Crash","sessionId":"s-9"})", {shot});
    });
}

void flush(KitFixture& kit)
{
    kit.onKit([k = kit.kit]() -> QCoro::Task<> {
        auto flushing = k->reports().flushOutbox();
        co_await flushing;
    });
}

} // namespace

class KitServiceFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aReportQueuedWhileTheServiceIsDownIsDeliveredOnceWhenItReturns()
    {
        FakeTesterService service;
        service.setDown(true);
        KitFixture kit(std::make_shared<URLSessionTransport>(), service.baseUrl());
        signedIn(kit);
        kit.start();
        // The length is given because the data is binary: 8 signature bytes, 8 bytes of "-pixels-"
        // and the closing zero byte make 17. The upload must therefore carry a zero byte unharmed.
        const QByteArray png("\x89PNG\r\n\x1a\n-pixels-", 17);
        const QString localId = queueReport(kit, png);
        flush(kit);
        // The network stack may try a dropped connection once more by itself.
        const qsizetype whileDown = service.requestsTo("/v1/testers/me/bug-reports").size();
        // A lower bound, as the number of connections is not fixed; later checks count from the
        // number seen here.
        QVERIFY(whileDown >= 1);
        const auto waiting = kit.onKit([k = kit.kit, localId]() -> QCoro::Task<std::optional<OutboxItemStatus>> {
            co_return k->reports().bugReportStatus(localId);
        });
        QVERIFY(waiting == OutboxItemStatus::pending);
        // A failure of the way is not the report's fault: it does not count toward giving up.
        const qint64 attempts = kit.onKit(
            [k = kit.kit]() -> QCoro::Task<qint64> { co_return k->reports().outbox().rows().at(0).attempts; });
        QCOMPARE(attempts, 0);

        service.setDown(false);
        service.answer("/v1/testers/me/bug-reports", {ok(R"({"id":"r-1","status":"new"})")});
        service.answer("/v1/testers/me/bug-reports/r-1/attachments",
                       {ok(R"({"id":"a-1","fileName":"shot.png","fileType":"screenshot","fileSize":17})")});
        kit.advance(60 * 60); // past the wait after a failure of the way
        flush(kit);
        // The second flush finds nothing left to send. If the row had stayed, the counts below
        // would be one too high.
        flush(kit);

        const auto reports = service.requestsTo("/v1/testers/me/bug-reports");
        QCOMPARE(reports.size(), whileDown + 1);
        // The key is the same on every try, including those made while the service was down, so
        // repeats can be recognised as one report.
        for (const auto& report : reports)
            QCOMPARE(report.headers.value("x-idempotency-key"), localId.toUtf8());
        QCOMPARE(reports.last().headers.value("authorization"), QByteArray("Bearer tok"));
        const auto uploads = service.requestsTo("/v1/testers/me/bug-reports/r-1/attachments");
        QCOMPARE(uploads.size(), 1);
        const QJsonObject upload = QJsonDocument::fromJson(uploads.at(0).body).object();
        // Decodes the upload and compares the bytes, which shows that the attachment survived both
        // the outbox and the base64 text.
        QCOMPARE(QByteArray::fromBase64(upload.value(u"fileData"_qs).toString().toLatin1()), png);
        QCOMPARE(upload.value(u"fileSize"_qs).toInt(), png.size());
        QCOMPARE(upload.value(u"fileType"_qs).toString(), u"screenshot"_qs);
        const auto gone = kit.onKit([k = kit.kit, localId]() -> QCoro::Task<std::optional<OutboxItemStatus>> {
            co_return k->reports().bugReportStatus(localId);
        });
        // A delivered report leaves no row behind, so asking for its status gives nothing rather
        // than a state for "sent".
        QVERIFY(!gone);
    }

    void aReportWaitingOutAnOutageGoesAsSoonAsTheNetworkComesBack()
    {
        FakeTesterService service;
        service.setDown(true);
        KitFixture kit(std::make_shared<URLSessionTransport>(), service.baseUrl());
        signedIn(kit);
        kit.start();
        QVERIFY(kit.connectivity->started());
        const QString localId = queueReport(kit, "png");
        flush(kit);
        const auto waitsUntil = kit.onKit([k = kit.kit, localId]() -> QCoro::Task<std::optional<QDateTime>> {
            co_return k->reports().outbox().nextAttemptAt(localId);
        });
        // Makes sure the report really is waiting for a set time. Otherwise the send further down
        // would not show that the network's return cut the wait short.
        QVERIFY(waitsUntil.has_value());
        const qsizetype whileDown = service.requestsTo("/v1/testers/me/bug-reports").size();

        service.setDown(false);
        service.answer("/v1/testers/me/bug-reports", {ok(R"({"id":"r-1","status":"new"})")});
        service.answer("/v1/testers/me/bug-reports/r-1/attachments",
                       {ok(R"({"id":"a-1","fileName":"shot.png","fileType":"screenshot","fileSize":3})")});
        // The clock stands still: only the news of the network ends the wait.
        kit.connectivity->reading(false);
        // The reading goes from off to on, so the kit sees the network come back.
        kit.connectivity->reading(true);
        // No flush is called here, so the test has to poll until the kit has sent by itself. The
        // attachment goes after the report, so once it has arrived the report count can be read.
        QTRY_COMPARE(service.requestsTo("/v1/testers/me/bug-reports/r-1/attachments").size(), 1);
        QCOMPARE(service.requestsTo("/v1/testers/me/bug-reports").size(), whileDown + 1);
        // The row is removed after the service has the upload, at a moment the test cannot know,
        // so this is polled too.
        QTRY_VERIFY(!kit.onKit([k = kit.kit, localId]() -> QCoro::Task<std::optional<OutboxItemStatus>> {
            co_return k->reports().bugReportStatus(localId);
        }));

        kit.onKit([k = kit.kit]() -> QCoro::Task<> {
            auto disposal = k->lifecycle().dispose();
            co_await disposal;
        });
        // Disposal must also end the watch on the network that the start began.
        QVERIFY(kit.connectivity->stopped());
    }

    void aReportRefusedBeforeASignInGoesOnceMore_data()
    {
        QTest::addColumn<int>("secondAnswer");
        QTest::addColumn<bool>("droppedWithALogLine");
        QTest::newRow("taken the second time") << 200 << false;
        QTest::newRow("refused again") << 422 << true;
    }
    void aReportRefusedBeforeASignInGoesOnceMore()
    {
        QFETCH(int, secondAnswer);
        QFETCH(bool, droppedWithALogLine);
        ServiceKit kit;
        // The answers are used in turn: the first send is refused with 422, and the second gets
        // the status of the data row. Both rows share the second body, so the status decides.
        kit.service.answer(reportsPath,
                           {StubReply{422, R"({"error":"invalid"})", {}, 0},
                            StubReply{secondAnswer, R"({"id":"r-1","status":"new"})", {}, 0}});
        const QString localId = kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<QString> {
            co_return k->reports().outbox().enqueue(u"bug_report"_qs, R"({"title":"Stuck","sessionId":"s-9"})", {});
        });
        flush(kit.kit);
        const auto statusNow = [&kit, localId] {
            return kit.kit.onKit([k = kit.kit.kit, localId]() -> QCoro::Task<std::optional<OutboxItemStatus>> {
                co_return k->reports().bugReportStatus(localId);
            });
        };
        // A refusal of the report itself marks it failed, unlike an outage, which leaves it
        // pending.
        QCOMPARE(statusNow(), std::optional(OutboxItemStatus::failed));

        // The expected warning has to be announced before the steps that may log it. QtTest also
        // fails the test if the line never comes, so this checks that the drop is logged.
        if (droppedWithALogLine)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"dropped the row "_qs + localId + u".*422"_qs));
        // A new sign-in gives the failed row one more chance. The flush after it sends the report
        // a second time, under the same key.
        QVERIFY(kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<bool> {
            auto signIn = k->session().loginAnonymous(u"WREN-HOLLOW"_qs, std::nullopt);
            co_return co_await signIn;
        }));
        flush(kit.kit);
        QCOMPARE(kit.reports().size(), 2);
        QCOMPARE(kit.reports().at(1).headers.value("x-idempotency-key"), localId.toUtf8());
        // Taken: gone. Dropped unsent: still failed to the one who asks, never taken for sent.
        QCOMPARE(statusNow(), droppedWithALogLine ? std::optional(OutboxItemStatus::failed) : std::nullopt);
        flush(kit.kit); // neither kind comes back
        QCOMPARE(kit.reports().size(), 2);
    }

    void aFailedAttachmentGoesAgainAloneUnderTheSameReport()
    {
        FakeTesterService service;
        service.answer("/v1/testers/me/bug-reports", {ok(R"({"id":"r-2","status":"new"})")});
        // The report is accepted but its attachment meets a 503 first, so the row is left half
        // delivered.
        service.answer("/v1/testers/me/bug-reports/r-2/attachments",
                       {StubReply{503, "busy", {}, 0},
                        ok(R"({"id":"a-1","fileName":"shot.png","fileType":"screenshot","fileSize":3})")});
        KitFixture kit(std::make_shared<URLSessionTransport>(), service.baseUrl());
        signedIn(kit);
        kit.start();
        const QString localId = queueReport(kit, "abc");
        flush(kit);
        kit.advance(60 * 60);
        flush(kit);
        // The report went once and the attachment twice. The second flush must remember that the
        // service already knows the report as r-2, or it would post the report again.
        QCOMPARE(service.requestsTo("/v1/testers/me/bug-reports").size(), 1);
        QCOMPARE(service.requestsTo("/v1/testers/me/bug-reports/r-2/attachments").size(), 2);
        const auto gone = kit.onKit(
            [k = kit.kit, localId]() -> QCoro::Task<bool> { co_return !k->reports().bugReportStatus(localId); });
        QVERIFY(gone);
    }

    void aGateRefusalKeepsTheReportAndHidesAccess()
    {
        FakeTesterService service;
        service.answer("/v1/testers/me/bug-reports", {StubReply{403, gateAnswer(u"approval_required"_qs), {}, 0}});
        KitFixture kit(std::make_shared<URLSessionTransport>(), service.baseUrl());
        signedIn(kit);
        // Approval is stored before the start, so that its removal by the refusal can be seen at
        // the end.
        kit.store(kit.keyOf(u"phone."_qs), QJsonObject{{u"approved"_qs, true}});
        kit.start();
        // Read after the start, so the rise checked below comes from what follows and not from
        // starting up.
        const qint64 before = kit.context.access().generation();
        const QString localId = queueReport(kit, "abc");
        flush(kit);
        const auto state = kit.onKit([k = kit.kit, localId]() -> QCoro::Task<QString> {
            const auto status = k->reports().bugReportStatus(localId);
            const auto gate = k->reports().bugReportGateError(localId);
            // Joins both findings into one text, so a failure shows them together. A missing row
            // would read as -1, and a row without a gate error would end in the slash.
            co_return QString::number(status ? int(*status) : -1) + u'/'
                + (gate ? tavrin::quillon::gateErrors::rawValue(*gate) : QString());
        });
        QCOMPARE(state, QString::number(int(OutboxItemStatus::pending)) + u"/approval_required"_qs);
        QVERIFY(kit.context.access().access() == QVNAccess::hidden);
        QVERIFY(kit.context.access().generation() > before);
        // The stored approval has to go as well; hiding access in memory alone would leave the
        // outdated approval to be read again.
        QVERIFY(!kit.stored(kit.keyOf(u"phone."_qs)));
    }

    void aProfileVerifiedAfterSomePollsMakesTheTesterReady()
    {
        FakeTesterService service;
        // One answer for each poll, in order. The two flags go from neither, to the first, to
        // both, which must read as required, awaiting approval and verified. The spaces around the
        // handle in the last answer are there to be trimmed.
        service.answer("/v1/testers/me/profile",
                       {ok(profileAnswer(false, false)), ok(profileAnswer(true, false)),
                        ok(profileAnswer(true, true, u" kestrel "_qs))});
        service.answer("/v1/testers/sessions", {ok(sessionAnswer(u"s-1"_qs))});
        KitFixture kit(std::make_shared<URLSessionTransport>(), service.baseUrl());
        signedIn(kit);
        kit.start();
        QStringList seen;
        for (int poll = 0; poll < 3; ++poll)
            seen << kit.onKit([k = kit.kit]() -> QCoro::Task<QString> {
                auto check = k->session().checkQvnAppLink();
                co_return QString::number(int(co_await check));
            });
        QCOMPARE(seen,
                 (QStringList{QString::number(int(QVNPhoneStatus::required)),
                              QString::number(int(QVNPhoneStatus::awaitingApproval)),
                              QString::number(int(QVNPhoneStatus::verified))}));
        QCOMPARE(service.requestsTo("/v1/testers/me/profile").size(), 3);
        // Three polls led to one session start, so polling does not open a session each time.
        QCOMPARE(service.requestsTo("/v1/testers/sessions").size(), 1);
        const QVNAccess access = kit.onKit([k = kit.kit]() -> QCoro::Task<QVNAccess> {
            auto refresh = k->session().refreshAccess(false);
            co_return co_await refresh;
        });
        QVERIFY(access == QVNAccess::ready);
        QCOMPARE(kit.context.access().handle(), std::optional<QString>(u"kestrel"_qs));
        // Approved and stored: a refresh without revalidation asks nothing more.
        QCOMPARE(service.requestsTo("/v1/testers/me/profile").size(), 3);
    }

    void a401IsAnsweredByOneSignInAndOneRepeat()
    {
        FakeTesterService service;
        service.answer("/auth/tester/anonymous", {ok(signInAnswer(u"fresh"_qs))});
        // The stored token is refused once and the repeat is accepted. A kit that did not sign in
        // again would never reach the second answer.
        service.answer("/v1/testers/sessions", {StubReply{401, "expired", {}, 0}, ok(sessionAnswer(u"s-3"_qs))});
        KitFixture kit(std::make_shared<URLSessionTransport>(), service.baseUrl());
        signedIn(kit);
        kit.start();
        const QString id = kit.onKit([k = kit.kit]() -> QCoro::Task<QString> {
            auto start = k->session().startSession();
            co_return (co_await start).id;
        });
        QCOMPARE(id, u"s-3"_qs);
        const auto starts = service.requestsTo("/v1/testers/sessions");
        QCOMPARE(starts.size(), 2);
        // The repeat must carry the token from the new sign-in; sending "tok" again would only
        // repeat the refused request.
        QCOMPARE(starts.at(1).headers.value("authorization"), QByteArray("Bearer fresh"));
        QCOMPARE(service.requestsTo("/auth/tester/anonymous").size(), 1);
    }

    void droppedAndSlowAnswersAreTheWayFailingNotTheService()
    {
        FakeTesterService service;
        service.setDown(true);
        KitFixture kit(std::make_shared<URLSessionTransport>(), service.baseUrl());
        // No sign-in is stored here, so the start has to sign in by itself and meets the dropped
        // connections.
        kit.start();
        // Five tries, waits of 1, 2, 4 and 8 s between them, and the kit ready all the same.
        QVERIFY(service.requestsTo("/auth/tester/anonymous").size() >= 5);
        // Four waits lie between five tries, with none after the last. The list is exact because
        // the fixture records the pauses, unlike the number of connections, which can be higher.
        QCOMPARE(*kit.pauses, (std::vector<qint64>{1000, 2000, 4000, 8000}));
        // The token counts as ready although nobody is signed in: ready means that the attempts
        // are over, so callers waiting for it are not held up by an outage.
        QVERIFY(kit.onKit([k = kit.kit]() -> QCoro::Task<bool> {
            co_return k->session().isTokenReady() && !k->session().isAuthenticated();
        }));

        service.setDown(false);
        // The answer comes 300 ms late. A slow answer must still be taken as a success, and the
        // earlier failures must not stop a new sign-in.
        service.answer("/auth/tester/anonymous", {ok(signInAnswer(u"late"_qs), 300)});
        const bool renewed = kit.onKit([k = kit.kit]() -> QCoro::Task<bool> {
            auto renewal = k->session().reauthenticate();
            co_return co_await renewal;
        });
        QVERIFY(renewed);
    }
};

TAVRIN_TEST(KitServiceFlowTest)
#include "KitServiceFlowTest.moc"
