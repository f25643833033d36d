/*
 * Builds the phone, onboarding and verification views over a scripted set of calls and checks
 * which children are visible and what they say in each state. A test sets up the ViewScript first,
 * then shows the view, acts through its buttons, keys or model, and waits for the scripted answer
 * to arrive. Closed holds in the script freeze a call halfway so that a passing state can be
 * looked at, and are released at the end. Most states are reached with the English locale set by
 * init.
 */
#include "QuillonKit/Views/QVNOnboardingView.h"
#include "QuillonKit/Views/QVNPhoneConfirmSheet.h"
#include "QuillonKit/Views/QVNVerificationView.h"
#include "tests/QuillonKit/ScriptedViewCalls.h"
#include "tests/QuillonKit/SteppedPacing.h"
#include "tests/QuillonKit/Views/ViewShots.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

// Ends the whole run with the missing name when the view has no such child. Callers can therefore
// use the result without a null check, and a renamed child is reported by name instead of as a
// crash.
QWidget* namedChild(QWidget& view, const QString& name)
{
    QWidget* found = view.findChild<QWidget*>(name);
    if (!found)
        qFatal("no %s in the view", qPrintable(name));
    return found;
}

// The named children a person sees.
QStringList shownChildren(QWidget& view, const QStringList& names)
{
    // Keeps the order of names, not the order on screen, so an expected list has to follow the
    // order of the list passed in. isVisible() is also false while a parent is hidden, so the view
    // must be shown before this is asked.
    QStringList visible;
    for (const QString& name : names)
        if (namedChild(view, name)->isVisible())
            visible << name;
    return visible;
}

} // namespace

class KitViewStatesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The expected texts are English, so the default locale is fixed before each test. cleanup
    // puts the system's locale back, which also undoes the switch to German made by one of the
    // tests.
    void init() { QLocale::setDefault(QLocale(QLocale::English)); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void thePhoneSheetShowsWhatItsWaitHasComeTo_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("linkFails");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QString>("error");
        // While the wait is open the error text must be empty. The hidden error label is compared
        // too, so a message left in it would fail this row.
        QTest::newRow("waiting") << u"required"_qs << false
                                 << QStringList{u"qvn_phone_waiting"_qs, u"qvn_phone_primary"_qs,
                                                u"qvn_phone_no_app"_qs}
                                 << QString();
        QTest::newRow("link failed") << u"required"_qs << true
                                     << QStringList{u"qvn_phone_error"_qs, u"qvn_phone_primary"_qs,
                                                    u"qvn_phone_no_app"_qs}
                                     << u"No connection. Please try again in a moment."_qs;
        QTest::newRow("awaiting approval")
            << u"awaitingApproval"_qs << false << QStringList{u"qvn_phone_notice"_qs, u"qvn_phone_ok"_qs} << QString();
    }

    void thePhoneSheetShowsWhatItsWaitHasComeTo()
    {
        QFETCH(QString, answer);
        QFETCH(bool, linkFails);
        QFETCH(QStringList, visible);
        QFETCH(QString, error);
        auto script = std::make_shared<ViewScript>();
        script->linkFails = linkFails;
        script->linkStatuses = {statusNamed(answer)};
        auto clock = std::make_shared<SteppedClock>();
        // The wait stays open: its first check parks until the picture is taken.
        script->waitHold.closed = answer == u"required"_qs;
        QList<QUrl> opened;
        // Answering false to each address makes the sheet try the next one, which is how both the
        // app's address and the web page end up in opened, in that order.
        QVNPhoneConfirmSheet sheet(scriptedCalls(script), steppedPacing(clock), [&opened](const QUrl& url) {
            opened << url;
            return false;
        });
        QSignalSpy cancelled(&sheet, &QVNPhoneConfirmSheet::cancelled);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        qobject_cast<QPushButton*>(namedChild(sheet, u"qvn_phone_primary"_qs))->click();
        QTRY_VERIFY(!sheet.model().busy());
        const QStringList all{u"qvn_phone_waiting"_qs, u"qvn_phone_error"_qs,  u"qvn_phone_primary"_qs,
                              u"qvn_phone_no_app"_qs,  u"qvn_phone_notice"_qs, u"qvn_phone_ok"_qs};
        // The full list is passed, not just the expected names, so a child that should be hidden
        // but is visible fails the comparison as well.
        QTRY_COMPARE(shownChildren(sheet, all), visible);
        QCOMPARE(qobject_cast<QLabel*>(namedChild(sheet, u"qvn_phone_error"_qs))->text(), error);
        // The app's address refused, the web page is opened instead.
        if (!linkFails)
            QCOMPARE(opened, (QList<QUrl>{QUrl(u"qvn://link/c-1"_qs), QUrl(u"https://example.test/link/c-1"_qs)}));
        // The shot is named after the row, with blanks turned into hyphens: "link failed" is saved
        // as phone-link-failed.
        QVERIFY(saveShot(sheet, u"phone-"_qs + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
        qobject_cast<QPushButton*>(namedChild(sheet, u"qvn_phone_close"_qs))->click();
        // Closing must report the cancel exactly once and close the model, even while the first
        // check of the wait is still parked.
        QCOMPARE(cancelled.size(), 1);
        QVERIFY(sheet.model().isClosed());
        // Lets the parked check go on after the sheet was closed, so that the call is not left
        // suspended.
        script->waitHold.release();
    }

    void aRefusedCodeShowsTheFailureTextUnderTheField()
    {
        auto script = std::make_shared<ViewScript>();
        QVNOnboardingView view(scriptedCalls(script));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* failure = qobject_cast<QLabel*>(namedChild(view, u"qvn_onboarding_failure"_qs));
        qobject_cast<QPushButton*>(namedChild(view, u"qvn_onboarding_invite"_qs))->click();
        QVERIFY(!failure->isVisible());
        QTest::keyClicks(qobject_cast<QLineEdit*>(namedChild(view, u"qvn_onboarding_code"_qs)), u"WRONG"_qs);
        qobject_cast<QPushButton*>(namedChild(view, u"qvn_onboarding_sign_in"_qs))->click();
        QTRY_VERIFY(failure->isVisible());
        QCOMPARE(failure->text(), u"That code didn't work — check it and try again."_qs);
        // The button must be back to its idle caption after the refusal, since it shows another
        // one while a sign-in is under way.
        QCOMPARE(qobject_cast<QPushButton*>(namedChild(view, u"qvn_onboarding_sign_in"_qs))->text(), u"Sign in"_qs);
        QVERIFY(saveShot(view, u"onboarding-failed"_qs));
    }

    void returnActsAsTheMainButtonOfEachOnboardingStep()
    {
        auto script = std::make_shared<ViewScript>();
        QVNOnboardingView view(scriptedCalls(script));
        view.show();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        // The key goes to the view itself, with no field focused by the test, and must act as the
        // invite button of the first step.
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(view.model().step(), QVNOnboardingModel::Step::invite);
        auto* code = qobject_cast<QLineEdit*>(namedChild(view, u"qvn_onboarding_code"_qs));
        code->setFocus();
        // Disabled while the code is blank: Return sends nothing.
        QTest::keyClick(code, Qt::Key_Return);
        QVERIFY(script->calls.isEmpty());
        QTest::keyClicks(code, u"kestrel-7"_qs);
        QTest::keyClick(code, Qt::Key_Return);
        // The list holds exactly one login, which also proves that the earlier Return on the blank
        // field added none later.
        QTRY_COMPARE(script->calls, QStringList{u"login:kestrel-7"_qs});
    }

    void theWaitingNoticeCarriesTheApprovalText()
    {
        auto script = std::make_shared<ViewScript>();
        script->signedIn = true;
        // The fresh and the stored status agree on awaiting approval, so the flow settles on its
        // waiting step whichever of the two it reads.
        script->revalidated = {QVNPhoneStatus::awaitingApproval};
        script->stored = {QVNPhoneStatus::awaitingApproval};
        auto clock = std::make_shared<SteppedClock>();
        QVNVerificationView view(scriptedCalls(script), steppedPacing(clock), [](const QUrl&) { return true; });
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_COMPARE(view.flow().step(), QVNVerificationFlow::Step::waiting);
        QCOMPARE(qobject_cast<QLabel*>(namedChild(view, u"qvn_verification_notice"_qs))->text(),
                 u"Your account is still waiting for approval. You can report as soon as you're approved."_qs);
        QVERIFY(saveShot(view, u"verification-waiting"_qs));
    }

    void germanTextsFollowTheLocaleEachTimeAViewIsBuilt()
    {
        // The locale has to change before the view is built, because the texts are chosen during
        // construction. The view is never shown here; captions and placeholder can be read without
        // that.
        QLocale::setDefault(QLocale(QLocale::German));
        auto script = std::make_shared<ViewScript>();
        QVNOnboardingView view(scriptedCalls(script));
        QCOMPARE(qobject_cast<QPushButton*>(namedChild(view, u"qvn_onboarding_not_now"_qs))->text(), u"Nicht jetzt"_qs);
        QCOMPARE(qobject_cast<QLineEdit*>(namedChild(view, u"qvn_onboarding_code"_qs))->placeholderText(),
                 u"Einladungscode"_qs);
        // Sign-in is disabled for a blank code, so a code is set before the login is started
        // through the model.
        view.model().setCode(u"x"_qs);
        view.model().showInvite();
        QCOMPARE(qobject_cast<QPushButton*>(namedChild(view, u"qvn_onboarding_sign_in"_qs))->text(), u"Anmelden"_qs);
        // With the hold closed the login stays unanswered, which keeps the button on its busy
        // caption long enough to compare it. The release afterwards lets the login finish.
        script->hold.closed = true;
        view.model().login();
        QCOMPARE(qobject_cast<QPushButton*>(namedChild(view, u"qvn_onboarding_sign_in"_qs))->text(), u"Melde an …"_qs);
        script->hold.release();
    }
};

TAVRIN_TEST(KitViewStatesTest)
#include "KitViewStatesTest.moc"
