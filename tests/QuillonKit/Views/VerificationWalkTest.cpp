#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/Views/QVNVerificationView.h"
#include "QuillonKit/Wire/URLSessionTransport.h"
#include "tests/QuillonKit/FakeTesterService.h"
#include "tests/QuillonKit/KitAnswers.h"
#include "tests/QuillonKit/KitFixture.h"
#include "tests/QuillonKit/SteppedPacing.h"
#include "tests/QuillonKit/Views/ViewShots.h"
#include "tests/support/TestRegistry.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using tavrin::test::StubReply;
using WalkStep = QVNVerificationFlow::Step;

namespace {

QByteArray walkLinkAnswer()
{
    return jsonBytes({{u"code"_qs, u"c-1"_qs},
                      {u"url"_qs, u"https://example.test/link/c-1"_qs},
                      {u"appUrl"_qs, u"qvn://link/c-1"_qs},
                      {u"expiresAt"_qs, u"2026-03-02T09:15:00Z"_qs}});
}

template <typename W>
W* walkChild(QWidget& view, const char* name)
{
    W* found = view.findChild<W*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s in the view", name);
    return found;
}

QString walkSentCode(const tavrin::test::StubRequest& request)
{
    return QJsonDocument::fromJson(request.body).object().value(u"code"_qs).toString();
}

} // namespace

class VerificationWalkTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::English)); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void aNewTesterWalksFromTheInviteCodeThroughThePhoneToReady()
    {
        FakeTesterService service;
        // The configured code is turned down at start-up; the tester's own code is accepted.
        service.answer("/auth/tester/anonymous",
                       {StubReply{401, gateAnswer(u"invalid_code"_qs)},
                        StubReply{200, signInAnswer(u"tok-2"_qs, u"kestrel-7"_qs)}});
        service.answer("/v1/testers/me/profile",
                       {StubReply{200, profileAnswer(false, false)}, StubReply{200, profileAnswer(true, true)}});
        service.answer("/v1/testers/me/phone/link", {StubReply{200, walkLinkAnswer()}});
        service.answer("/v1/testers/sessions", {StubReply{200, sessionAnswer(u"s-1"_qs)}});
        KitFixture kit(std::make_shared<URLSessionTransport>(), service.baseUrl());
        kit.start();

        QList<QUrl> opened;
        auto clock = std::make_shared<SteppedClock>();
        QVNVerificationView view(KitViewCalls::live(kit.context), steppedPacing(clock), [&opened](const QUrl& url) {
            opened << url;
            return true;
        });
        QSignalSpy closed(&view, &QVNVerificationView::closed);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.flow().step(), WalkStep::checking);
        QVERIFY(saveShot(view, u"verification-checking"_qs));

        QTRY_COMPARE_WITH_TIMEOUT(view.flow().step(), WalkStep::invite, 20'000);
        QVERIFY(saveShot(view, u"onboarding-welcome"_qs));
        walkChild<QPushButton>(view, "qvn_onboarding_invite")->click();
        auto* code = walkChild<QLineEdit>(view, "qvn_onboarding_code");
        QTRY_VERIFY(code->isVisible());
        auto* signIn = walkChild<QPushButton>(view, "qvn_onboarding_sign_in");
        QVERIFY(!signIn->isEnabled());
        QTest::keyClicks(code, u" kestrel-7 "_qs);
        QVERIFY(signIn->isEnabled());
        QVERIFY(saveShot(view, u"onboarding-invite"_qs));
        signIn->click();

        QTRY_COMPARE_WITH_TIMEOUT(view.flow().step(), WalkStep::phone, 20'000);
        const auto signIns = service.requestsTo("/auth/tester/anonymous");
        QCOMPARE(signIns.size(), 2);
        QCOMPARE(walkSentCode(signIns.at(1)), u"kestrel-7"_qs);
        QVERIFY(saveShot(view, u"phone-start"_qs));

        walkChild<QPushButton>(view, "qvn_phone_primary")->click();
        QTRY_COMPARE_WITH_TIMEOUT(view.flow().step(), WalkStep::ready, 20'000);
        // The companion app took the link, so the web page was never opened.
        QCOMPARE(opened, QList<QUrl>{QUrl(u"qvn://link/c-1"_qs)});
        QCOMPARE(service.requestsTo("/v1/testers/me/phone/link").size(), 1);
        QCOMPARE(service.requestsTo("/v1/testers/sessions").size(), 1);
        QCOMPARE(walkChild<QLabel>(view, "qvn_verification_notice")->text(),
                 u"You are a tester now. The tester button shows once you switch it on in the settings."_qs);
        QVERIFY(saveShot(view, u"verification-ready"_qs));
        QCOMPARE(kit.context.access().access(), QVNAccess::ready);

        walkChild<QPushButton>(view, "qvn_verification_ok")->click();
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed.at(0).at(0).value<QVNAccess>(), QVNAccess::ready);
    }

    void anUnreachableServiceEndsOnTheOfflineNoticeAndReturnPressesOk()
    {
        FakeTesterService service;
        service.answer("/auth/tester/anonymous", {StubReply{200, signInAnswer(u"tok-1"_qs)}});
        KitFixture kit(std::make_shared<URLSessionTransport>(), service.baseUrl());
        kit.start();
        service.setDown(true);
        auto clock = std::make_shared<SteppedClock>();
        QVNVerificationView view(KitViewCalls::live(kit.context), steppedPacing(clock),
                                 [](const QUrl&) { return false; });
        QSignalSpy closed(&view, &QVNVerificationView::closed);
        view.show();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QTRY_COMPARE_WITH_TIMEOUT(view.flow().step(), WalkStep::offline, 30'000);
        QCOMPARE(walkChild<QLabel>(view, "qvn_verification_notice")->text(),
                 u"No connection to the beta-testing service. Please try again later."_qs);
        QVERIFY(saveShot(view, u"verification-offline"_qs));
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed.at(0).at(0).value<QVNAccess>(), QVNAccess::hidden);
    }
};

TAVRIN_TEST(VerificationWalkTest)
#include "VerificationWalkTest.moc"
