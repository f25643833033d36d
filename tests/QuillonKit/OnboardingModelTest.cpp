#include "QuillonKit/Access/QVNOnboardingModel.h"
#include "tests/QuillonKit/ScriptedViewCalls.h"
#include "tests/support/TestRegistry.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using OnboardingStep = QVNOnboardingModel::Step;
using OnboardingLogin = QVNOnboardingModel::LoginState;

Q_DECLARE_METATYPE(QVNOnboardingModel::LoginState)

class OnboardingModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aCodeOfOnlySpacesAndTabsCannotBeSent_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("sendable");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("spaces and tabs") << u" \t  \t"_qs << false;
        QTest::newRow("padded code") << u"  kestrel-7\t"_qs << true;
        QTest::newRow("a line break is not blank") << u"\n"_qs << true;
    }

    void aCodeOfOnlySpacesAndTabsCannotBeSent()
    {
        QFETCH(QString, code);
        QFETCH(bool, sendable);
        auto script = std::make_shared<ViewScript>();
        QVNOnboardingModel model(scriptedCalls(script));
        model.showInvite();
        model.setCode(code);
        QCOMPARE(model.canSignIn(), sendable);
        model.login();
        QCOMPARE(script->calls.size(), sendable ? 1 : 0);
    }

    void aSignInEndsAsTheKitAnswers_data()
    {
        QTest::addColumn<bool>("hasKit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<OnboardingLogin>("state");
        QTest::addColumn<QList<bool>>("finished");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("accepted, sent as typed") << true << u" kestrel-7 "_qs << OnboardingLogin::working << QList{true}
                                                 << QStringList{u"login: kestrel-7 "_qs};
        QTest::newRow("refused") << true << u"KESTREL-7"_qs << OnboardingLogin::failed << QList<bool>{}
                                 << QStringList{u"login:KESTREL-7"_qs};
        QTest::newRow("no kit") << false << u"kestrel-7"_qs << OnboardingLogin::failed << QList<bool>{}
                                << QStringList{};
    }

    void aSignInEndsAsTheKitAnswers()
    {
        QFETCH(bool, hasKit);
        QFETCH(QString, typed);
        QFETCH(OnboardingLogin, state);
        QFETCH(QList<bool>, finished);
        QFETCH(QStringList, calls);
        auto script = std::make_shared<ViewScript>();
        script->hasKit = hasKit;
        script->acceptedCode = u"kestrel-7"_qs;
        QVNOnboardingModel model(scriptedCalls(script));
        QSignalSpy spy(&model, &QVNOnboardingModel::finished);
        model.showInvite();
        model.setCode(typed);
        model.login();
        QTRY_COMPARE(model.state(), state);
        QList<bool> seen;
        for (const auto& call : spy)
            seen << call.at(0).toBool();
        QCOMPARE(seen, finished);
        QCOMPARE(script->calls, calls);
    }

    void aRunningSignInBlocksASecondAndGoingBackKeepsCodeAndFailure()
    {
        auto script = std::make_shared<ViewScript>();
        script->hold.closed = true;
        QVNOnboardingModel model(scriptedCalls(script));
        model.showInvite();
        model.setCode(u"wrong"_qs);
        model.login();
        QCOMPARE(model.state(), OnboardingLogin::working);
        QVERIFY(!model.canSignIn());
        model.login();
        QCOMPARE(script->calls.size(), 1);
        script->hold.release();
        QTRY_COMPARE(model.state(), OnboardingLogin::failed);
        model.setCode(u"wrong2"_qs);
        QCOMPARE(model.state(), OnboardingLogin::failed);
        model.back();
        QCOMPARE(model.step(), OnboardingStep::welcome);
        model.showInvite();
        QCOMPARE(model.code(), u"wrong2"_qs);
        QCOMPARE(model.state(), OnboardingLogin::failed);
    }

    void decliningFinishesWithoutASignIn()
    {
        auto script = std::make_shared<ViewScript>();
        QVNOnboardingModel model(scriptedCalls(script));
        QSignalSpy spy(&model, &QVNOnboardingModel::finished);
        model.decline();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QCOMPARE(model.step(), OnboardingStep::welcome);
        QVERIFY(script->calls.isEmpty());
    }
};

TAVRIN_TEST(OnboardingModelTest)
#include "OnboardingModelTest.moc"
