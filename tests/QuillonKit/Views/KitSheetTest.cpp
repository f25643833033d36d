/*
 * Opens the verification and onboarding sheets over a bare host widget, with their calls answered
 * by a script, and checks when they appear and go. On the store channel there must be neither a
 * dialog nor a call. On beta the sheet is held in a QPointer, which turns null once the dialog is
 * deleted, so the tests can tell a deleted sheet from a hidden one.
 */
#include "QuillonKit/Views/QVNKitSheet.h"
#include "QuillonKit/Views/QVNOnboardingView.h"
#include "QuillonKit/Views/QVNVerificationView.h"
#include "tests/QuillonKit/ScriptedViewCalls.h"
#include "tests/support/TestRegistry.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

class KitSheetTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aStoreBuildShowsNoSheet()
    {
        QWidget host;
        auto script = std::make_shared<ViewScript>();
        QVERIFY(!QVNKitSheet::presentVerification(&host, QVNChannel::store, scriptedCalls(script)));
        QVERIFY(!QVNKitSheet::presentOnboarding(&host, QVNChannel::store, scriptedCalls(script)));
        QVERIFY(host.findChildren<QDialog*>().isEmpty());
        QVERIFY(script->calls.isEmpty());
    }

    void theVerificationSheetGoesWhenItsFlowEnds()
    {
        QWidget host;
        host.show();
        auto script = std::make_shared<ViewScript>();
        script->signedIn = true;
        // Both the fresh and the stored status are verified, so neither source can hold the flow
        // back from its ready step.
        script->revalidated = {QVNPhoneStatus::verified};
        script->stored = {QVNPhoneStatus::verified};
        QPointer<QDialog> sheet = QVNKitSheet::presentVerification(&host, QVNChannel::beta, scriptedCalls(script));
        QVERIFY(sheet);
        auto* view = sheet->findChild<QVNVerificationView*>();
        QVERIFY(view);
        QTRY_COMPARE(view->flow().step(), QVNVerificationFlow::Step::ready);
        QVERIFY(sheet->isVisible());
        sheet->findChild<QPushButton*>(u"qvn_verification_ok"_qs)->click();
        // The retry runs the event loop, which a deferred deletion needs before the pointer can
        // turn null.
        QTRY_VERIFY(!sheet);
    }

    void theOnboardingSheetGoesWhateverTheTesterChose()
    {
        QWidget host;
        host.show();
        auto script = std::make_shared<ViewScript>();
        QPointer<QDialog> sheet = QVNKitSheet::presentOnboarding(&host, QVNChannel::beta, scriptedCalls(script));
        QVERIFY(sheet && sheet->isVisible());
        sheet->findChild<QPushButton*>(u"qvn_onboarding_not_now"_qs)->click();
        QTRY_VERIFY(!sheet);
    }
};

TAVRIN_TEST(KitSheetTest)
#include "KitSheetTest.moc"
