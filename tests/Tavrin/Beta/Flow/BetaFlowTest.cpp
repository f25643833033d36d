#include "tests/QuillonKit/FakeTesterService.h"
#include "tests/QuillonKit/KitAnswers.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/HttpStub.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <algorithm>

using namespace tavrin;
using namespace tavrin::quillon::kittest;
using test::BridgeFlowFixture;
using test::RunningApp;
using test::StubReply;

namespace {

StubReply reply(const QByteArray& body, int status = 200)
{
    return StubReply{status, body, {}, 0};
}

std::function<bool(const UITopologyNode&)> named(const QString& id)
{
    return [id](const UITopologyNode& node) { return node.accessibilityID == id; };
}

// The node `id` showing `label`, or a label that begins with it.
std::function<bool(const UITopologyNode&)> showing(const QString& id, const QString& label, bool beginning = false)
{
    return [id, label, beginning](const UITopologyNode& node) {
        return node.accessibilityID == id && node.label
            && (beginning ? node.label->startsWith(label) : *node.label == label);
    };
}

bool type(const QString& text)
{
    return test::XvfbDisplay::xdotool({u"type"_qs, u"--delay"_qs, u"30"_qs, text});
}

// A stroke across the middle of a node, pressed all the way.
bool drag(const UITopologyNode& node)
{
    const int x = node.metadata.value(u"x"_qs).toInt();
    const int y = node.metadata.value(u"y"_qs).toInt() + node.metadata.value(u"h"_qs).toInt() / 2;
    const int w = node.metadata.value(u"w"_qs).toInt();
    QStringList steps{u"mousemove"_qs, QString::number(x + w / 4), QString::number(y), u"mousedown"_qs, u"1"_qs};
    for (int step = 1; step <= 10; ++step)
        steps << u"mousemove"_qs << QString::number(x + w / 4 + step * w / 20) << QString::number(y + step * 3);
    steps << u"mouseup"_qs << u"1"_qs;
    return test::XvfbDisplay::xdotool(steps);
}

} // namespace

// A user becomes a tester in the settings (invite code, phone, ready) and reports a bug with a
// marked screenshot while the tester service is down; the report goes out once it is back.
class BetaFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }
    void cleanup() { m_flow->reset(); }

    void aNewTesterReportsWhileTheServiceIsDown()
    {
        FakeTesterService service;
        // The start-up sign-in with the built-in code fails; the invite code signs in.
        service.answer("/auth/tester/anonymous",
                       {reply(R"({"error":"invalid_code"})", 401), reply(signInAnswer(u"tok"_qs))});
        service.answer("/v1/testers/sessions", {reply(sessionAnswer(u"s-9"_qs))});
        service.answer("/v1/testers/me/profile",
                       {reply(profileAnswer(false, false)), reply(profileAnswer(true, true))});
        service.answer("/v1/testers/me/phone/link",
                       {reply(jsonBytes({{u"code"_qs, u"QVN-1"_qs},
                                         {u"url"_qs, u"https://qvn.example.org/l/1"_qs},
                                         {u"appUrl"_qs, u"https://qvn.example.org/a/1"_qs},
                                         {u"expiresAt"_qs, u"2099-01-01T00:00:00Z"_qs}}))});
        service.answer("/v1/testers/me/bug-reports", {reply(R"({"id":"r-1","status":"new"})")});
        service.answer("/v1/testers/me/bug-reports/r-1/attachments", {reply(R"({"id":"a-1"})")});

        RunningApp::Options options;
        options.repositories = {u"atlas"_qs};
        options.defaults = QJsonObject{{u"developerLiveLink"_qs, true}, {u"qvn.serviceURL"_qs, service.baseUrl()}};
        RunningApp& app = m_flow->prepare(options);
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.waitForState(u"beta.kit"_qs, test::valueIs(u"true"_qs), 30000));

        // Settings › General: the block invites, then walks the verification.
        QVERIFY(app.navigate(u"settings"_qs).success);
        QVERIFY(app.waitForNode(named(u"beta.block.button"_qs), 20000));
        // The block stands near the end of the pane: scrolled into view as a user does.
        QVERIFY(test::XvfbDisplay::xdotool(
            {u"mousemove"_qs, u"1100"_qs, u"600"_qs, u"click"_qs, u"--repeat"_qs, u"40"_qs, u"5"_qs}));
        m_flow->screenshot(u"beta-block-invitation"_qs);
        QVERIFY(app.clickUntil(named(u"beta.block.button"_qs), [&app] {
            return app.waitForNode(named(u"qvn_onboarding_invite"_qs), 8000).has_value();
        }));
        const auto invite = app.waitForNode(named(u"qvn_onboarding_invite"_qs));
        QVERIFY(invite && app.click(*invite));
        const auto code = app.waitForNode(named(u"qvn_onboarding_code"_qs));
        QVERIFY(code && app.click(*code));
        QVERIFY(type(u"KESTREL-BIRCHAM"_qs));
        m_flow->screenshot(u"beta-invite"_qs);
        const auto signIn = app.waitForNode(named(u"qvn_onboarding_sign_in"_qs));
        QVERIFY(signIn && app.click(*signIn));
        const auto confirm = app.waitForNode(named(u"qvn_phone_primary"_qs), 20000);
        QVERIFY(confirm);
        m_flow->screenshot(u"beta-phone"_qs);
        QVERIFY(app.click(*confirm));
        QVERIFY2(app.waitForState(u"beta.access"_qs, test::valueIs(u"ready"_qs), 30000),
                 qPrintable(app.lastState(u"beta.access"_qs)));
        if (const auto ok = app.waitForNode(named(u"qvn_verification_ok"_qs), 10000))
            app.click(*ok);
        QVERIFY(app.waitForNode(showing(u"beta.block.button"_qs, u"Send Feedback…"_qs), 20000));
        m_flow->screenshot(u"beta-block-ready"_qs);

        // The tester's inbox is the tool page of the route "inbox".
        QCOMPARE(app.navigate(u"inbox"_qs).message, u"opened tester inbox"_qs);
        QVERIFY(app.waitForNode(named(u"beta.inbox.tabs"_qs), 20000));
        // The dashboard stands in a tab of the page: it offers no Close, which would do nothing.
        QVERIFY(app.waitForNode(named(u"qvn_dashboard_title"_qs), 20000));
        const std::vector<UITopologyNode> inbox = app.topology();
        QVERIFY(std::none_of(inbox.begin(), inbox.end(), named(u"qvn_dashboard_close"_qs)));
        m_flow->screenshot(u"beta-inbox"_qs);
        QCOMPARE(service.requestsTo("/v1/testers/me/phone/link").size(), 1);
        // The developer's switch puts the tester button over the main window.
        QVERIFY(app.waitForNode(named(u"qvn_feedback_button"_qs), 20000));

        // The service goes down; the feedback window opens over the main window.
        service.setDown(true);
        QVERIFY(app.navigate(u"main"_qs).success);
        QCOMPARE(app.navigate(u"feedback"_qs).message, u"opened feedback window"_qs);
        QVERIFY(app.waitForState(u"beta.feedback"_qs, test::valueIs(u"open"_qs)));
        const auto title = app.waitForNode(named(u"beta.feedback.title"_qs), 20000);
        QVERIFY(title && app.click(*title));
        QVERIFY(type(u"Scan stops at atlas"_qs));
        const auto mark = app.waitForNode(named(u"beta.feedback.mark"_qs));
        QVERIFY(mark && app.click(*mark));
        const auto canvas = app.waitForNode(named(u"qvn_annotation_canvas"_qs), 10000);
        QVERIFY(canvas && drag(*canvas));
        m_flow->screenshot(u"beta-annotation"_qs);
        const auto use = app.waitForNode(named(u"qvn_annotation_use"_qs));
        QVERIFY(use && app.click(*use));
        QVERIFY(app.waitForNode(showing(u"beta.feedback.screenshotLine"_qs, u"Marked screenshot will be attached"_qs),
                                10000));
        m_flow->screenshot(u"beta-feedback-form"_qs);
        const auto send = app.waitForNode(named(u"beta.feedback.send"_qs));
        QVERIFY(send && app.click(*send));
        const auto privacy = app.waitForNode(named(u"qvn_privacy_submit"_qs), 10000);
        QVERIFY(privacy);
        m_flow->screenshot(u"beta-privacy-check"_qs);
        QVERIFY(app.click(*privacy));
        QVERIFY2(app.waitForState(u"beta.feedback.status"_qs, test::valueIs(u"queued"_qs), 30000),
                 qPrintable(app.lastState(u"beta.feedback.status"_qs)));
        QVERIFY(app.waitForState(u"beta.feedback"_qs, test::valueIs(u"closed"_qs)));
        // Tried while down (the requests came, no answer went back); none arrived.
        QCOMPARE(service.requestsTo("/v1/testers/me/bug-reports/r-1/attachments").size(), 0);

        // Back again: the queued report and its marked screenshot go out with the next pass.
        service.setDown(false);
        QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo("/v1/testers/me/bug-reports/r-1/attachments").size(), 1, 90000);
        const auto reports = service.requestsTo("/v1/testers/me/bug-reports");
        QVERIFY(!reports.isEmpty());
        QCOMPARE(QJsonDocument::fromJson(reports.back().body).object().value(u"title"_qs),
                 QJsonValue(u"Scan stops at atlas"_qs));
        QVERIFY(service.requestsTo("/v1/testers/me/bug-reports/r-1/attachments").front().body.contains("iVBORw0KGgo"));
    }

    // A signed-in tester's report: refused for good, it says why and keeps the text; with a service
    // slow to answer, it says at once that it is saved.
    void aReportRefusedOrSlowSaysWhatBecameOfIt()
    {
        FakeTesterService service;
        service.answer("/auth/tester/anonymous", {reply(signInAnswer(u"tok"_qs))});
        service.answer("/v1/testers/sessions", {reply(sessionAnswer(u"s-9"_qs))});
        service.answer("/v1/testers/me/profile", {reply(profileAnswer(true, true))});
        service.answer("/v1/testers/me/bug-reports", {reply(R"({"message":"Title is too long"})", 422)});
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs};
        options.defaults = QJsonObject{{u"developerLiveLink"_qs, true}, {u"qvn.serviceURL"_qs, service.baseUrl()}};
        RunningApp& app = m_flow->prepare(options);
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.waitForState(u"beta.kit"_qs, test::valueIs(u"true"_qs), 30000));
        QCOMPARE(app.navigate(u"feedback"_qs).message, u"opened feedback window"_qs);
        const auto title = app.waitForNode(named(u"beta.feedback.title"_qs), 20000);
        QVERIFY(title && app.click(*title));
        QVERIFY(type(u"Scan stops at atlas"_qs));
        QVERIFY(app.waitForNode(
            showing(u"beta.feedback.screenshotLine"_qs, u"Screenshot of the current window will be attached"_qs),
            10000));
        m_flow->screenshotOf(u"beta-feedback-window"_qs, named(u"beta.feedback.title"_qs));
        const auto leaveOut = app.waitForNode(named(u"beta.feedback.removeShot"_qs));
        QVERIFY(leaveOut && app.click(*leaveOut));
        const auto send = app.waitForNode(named(u"beta.feedback.send"_qs));
        QVERIFY(send && app.click(*send));
        QVERIFY2(app.waitForState(u"beta.feedback.status"_qs, test::valueIs(u"notSent"_qs), 30000),
                 qPrintable(app.lastState(u"beta.feedback.status"_qs)));
        QVERIFY(app.waitForNode(
            showing(u"beta.feedback.status"_qs, u"Not sent — the service refused it (422: Title is too long)"_qs, true),
            10000));
        m_flow->screenshotOf(u"beta-feedback-refused"_qs, named(u"beta.feedback.title"_qs));
        QVERIFY(app.waitForState(u"beta.feedback"_qs, test::valueIs(u"open"_qs)));

        // Offline: saved, and it goes out when the way is open again.
        service.setDown(true);
        QVERIFY(app.click(*send));
        QVERIFY2(app.waitForState(u"beta.feedback.status"_qs, test::valueIs(u"queued"_qs), 30000),
                 qPrintable(app.lastState(u"beta.feedback.status"_qs)));
        m_flow->screenshotOf(u"beta-feedback-offline"_qs, named(u"beta.feedback.title"_qs));
        QVERIFY(app.waitForState(u"beta.feedback"_qs, test::valueIs(u"closed"_qs), 30000));
        service.setDown(false);

        // Slow to answer: saved at once, and the window may be closed while it goes.
        service.answer("/v1/testers/me/bug-reports", {StubReply{200, R"({"id":"r-1","status":"new"})", {}, 6000}});
        QCOMPARE(app.navigate(u"feedback"_qs).message, u"opened feedback window"_qs);
        const auto again = app.waitForNode(named(u"beta.feedback.title"_qs), 20000);
        QVERIFY(again && app.click(*again));
        QVERIFY(type(u"Scan stops at atlas"_qs));
        const auto leaveOutAgain = app.waitForNode(named(u"beta.feedback.removeShot"_qs));
        QVERIFY(leaveOutAgain && app.click(*leaveOutAgain));
        const auto sendAgain = app.waitForNode(named(u"beta.feedback.send"_qs));
        QVERIFY(sendAgain && app.click(*sendAgain));
        QVERIFY2(app.waitForState(u"beta.feedback.status"_qs, test::valueIs(u"saved"_qs), 5000),
                 qPrintable(app.lastState(u"beta.feedback.status"_qs)));
        QVERIFY(app.waitForNode(showing(u"beta.feedback.cancelForm"_qs, u"Close"_qs), 5000));
        m_flow->screenshotOf(u"beta-feedback-saved-sending"_qs, named(u"beta.feedback.title"_qs));
        QVERIFY(app.waitForState(u"beta.feedback"_qs, test::valueIs(u"closed"_qs), 30000));
        // Refused, tried while down, and the slow one answered.
        QVERIFY(service.requestsTo("/v1/testers/me/bug-reports").size() >= 3);
    }

    // A build without a testing service says so in the settings and offers no sign-in.
    void withoutAServiceTheBlockOffersNoSignIn()
    {
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs};
        RunningApp& app = m_flow->prepare(options);
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"settings"_qs).success);
        QVERIFY(app.waitForNode(showing(u"beta.block.line"_qs, u"Beta testing isn’t set up in this build"_qs, true),
                                20000));
        QVERIFY(test::XvfbDisplay::xdotool(
            {u"mousemove"_qs, u"1100"_qs, u"600"_qs, u"click"_qs, u"--repeat"_qs, u"40"_qs, u"5"_qs}));
        m_flow->screenshot(u"beta-block-not-set-up"_qs);
        const std::vector<UITopologyNode> shown = app.topology();
        QVERIFY(std::none_of(shown.begin(), shown.end(), named(u"beta.block.button"_qs)));
    }

    // A tester service that answers every call of the kit with a body without end: each call
    // is refused at its cap, and the program goes on.
    void anEndlessAnswerAtLaunchLeavesTheProgramRunning()
    {
        test::HttpStub service;
        service.handle([](const test::StubRequest&) { return test::flowing(200, StubReply::Flow::endless); });
        RunningApp::Options options;
        const QString address = u"http://127.0.0.1:"_qs + QString::number(service.port()) + u"/"_qs;
        options.defaults = QJsonObject{{u"developerLiveLink"_qs, true}, {u"qvn.serviceURL"_qs, address}};
        RunningApp& app = m_flow->prepare(options);
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.waitForState(u"beta.kit"_qs, test::valueIs(u"true"_qs), 30000));
        QTRY_VERIFY_WITH_TIMEOUT(!service.requests().isEmpty(), 60000);
        // The kit left the answer it refused.
        QTRY_COMPARE_WITH_TIMEOUT(service.openConnections(), 0, 30000);
        QVERIFY2(app.running(), qPrintable(app.exitInfo()));
        QVERIFY(app.navigate(u"settings"_qs).success);
        QVERIFY(app.waitForNode(named(u"beta.block.button"_qs), 20000));
        m_flow->screenshot(u"beta-endless-answer"_qs);
        QVERIFY2(app.running(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(BetaFlowTest)
#include "BetaFlowTest.moc"
