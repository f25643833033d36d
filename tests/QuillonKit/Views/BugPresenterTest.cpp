/*
 * Drives the bug report presenter over a real host widget, with scripted kit calls, stepped pauses
 * and a capture callback that answers a fixed picture. PresenterRig wires these together, and its
 * capture writes down in CaptureSeen how the kit and the sheet stood at that moment, so a test can
 * check this after the capture is over. A test usually presents the sheet, clicks the capture
 * button through requestCapture(), then looks at the draft and at whether the sheet holds the
 * wizard or the editor. The checks follow the click directly, so the whole capture has to finish
 * within it.
 */
#include "QuillonKit/QVNKitContext.h"
#include "QuillonKit/Views/QVNBugReportPresenter.h"
#include "QuillonKit/Views/QVNScreenshotAnnotationEditor.h"
#include "QuillonKit/Views/Screenshot.h"
#include "tests/QuillonKit/SteppedPacing.h"
#include "tests/QuillonKit/Views/BugReportScript.h"
#include "tests/QuillonKit/Views/ViewShots.h"
#include "tests/support/TestRegistry.h"

#include <QDialog>
#include <QPushButton>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

// Tests call this again to compare with the draft's bytes, so the same image must encode to the
// same PNG each time.
QByteArray hostPicture()
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(QColor(20, 140, 90));
    return *Screenshot::encodePNG(image);
}

// What the capture saw of the kit when it ran.
struct CaptureSeen {
    // Each default is the opposite of what a test expects from a capture, so one that never ran
    // cannot pass by accident.
    bool ran = false;
    bool hidesChrome = false;
    bool sheetShown = true;
    bool presented = false;
};

struct PresenterRig {
    // Passing std::nullopt stands for a capture that yields no picture.
    explicit PresenterRig(std::optional<QByteArray> captured = hostPicture())
    {
        host.resize(640, 480);
        host.show();
        QVNBugReportPresenter::Options options;
        options.wizard.calls = scriptedBugCalls(script);
        options.wizard.pacing = steppedPacing(clock);
        // Captures `this` and not the presenter, because the pointer is still null here; it is
        // read when the capture runs, after attach() has set it.
        options.capture = [this, captured]() -> QCoro::Task<std::optional<QByteArray>> {
            seen.ran = true;
            seen.hidesChrome = kit.capture().hidesChrome();
            seen.sheetShown = presenter->isShown();
            seen.presented = presenter->isPresented();
            // Runs after the state is noted, so a change the hook makes does not show in `seen`.
            if (duringCapture)
                duringCapture();
            co_return captured;
        };
        presenter = QVNBugReportPresenter::attach(&host, kit, QVNChannel::beta, std::move(options));
    }
    // Looked up on each call and not kept, since a capture changes which children the sheet holds;
    // findChild gives null when there is none.
    QVNBugReportWizard* wizard() const { return presenter->sheet()->findChild<QVNBugReportWizard*>(); }
    QVNScreenshotAnnotationEditor* editor() const
    {
        return presenter->sheet()->findChild<QVNScreenshotAnnotationEditor*>();
    }
    void requestCapture()
    {
        // The capture button belongs to step 2, so the draft must stand there before the button is
        // looked up. Present the sheet first, as the result of wizard() is used unchecked.
        presenter->draft()->setStep(2);
        wizard()->findChild<QPushButton*>(u"qvn_bug_capture"_qs)->click();
    }

    // Members are destroyed in reverse order, so the host goes before the kit its presenter was
    // attached with.
    QVNKitContext kit;
    QWidget host;
    std::shared_ptr<BugReportScript> script = std::make_shared<BugReportScript>();
    std::shared_ptr<SteppedClock> clock = std::make_shared<SteppedClock>();
    CaptureSeen seen;
    std::function<void()> duringCapture;
    QVNBugReportPresenter* presenter = nullptr;
};

} // namespace

class BugPresenterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::English)); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void aStoreBuildGetsNoPresenter()
    {
        QVNKitContext kit;
        QWidget host;
        QVERIFY(!QVNBugReportPresenter::attach(&host, kit, QVNChannel::store));
        QVERIFY(!host.findChild<QDialog*>());
    }

    void theSheetFollowsTheHostsWishAndKeepsTheDraft()
    {
        PresenterRig rig;
        // Attaching to the same host again gives back the presenter it already has, not a second
        // one.
        QCOMPARE(QVNBugReportPresenter::attach(&rig.host, rig.kit, QVNChannel::beta), rig.presenter);
        rig.presenter->setPresented(true);
        QVERIFY(rig.presenter->isShown());
        QVERIFY(rig.wizard());
        rig.presenter->draft()->setTitle(u"Kept"_qs);
        rig.presenter->sheet()->reject(); // the tester dismisses it
        QVERIFY(!rig.presenter->isShown());
        // Closing from the sheet's side, here and by the close button below, must also take back
        // the host's wish, or the two would disagree.
        QVERIFY(!rig.presenter->isPresented());
        rig.presenter->setPresented(true);
        QCOMPARE(rig.presenter->draft()->title(), u"Kept"_qs);
        rig.wizard()->findChild<QPushButton*>(u"qvn_bug_close"_qs)->click();
        QVERIFY(!rig.presenter->isShown());
        QVERIFY(!rig.presenter->isPresented());
    }

    // The sheet is named for what it does and the application it reports on.
    void theSheetIsNamedForTheApplication()
    {
        const QString before = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(u"Tavrin"_qs);
        PresenterRig rig;
        // The name is put back before the title is checked, so the title must have been taken
        // while the rig was built.
        QCoreApplication::setApplicationName(before);
        QCOMPARE(rig.presenter->sheet()->windowTitle(), u"Report a Bug — Tavrin"_qs);
    }

    void aCaptureHidesTheKitTakesTheWindowAndOpensTheEditor_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("marked and taken") << true;
        QTest::newRow("marking cancelled") << false;
    }
    void aCaptureHidesTheKitTakesTheWindowAndOpensTheEditor()
    {
        QFETCH(bool, confirm);
        PresenterRig rig;
        rig.presenter->setPresented(true);
        rig.requestCapture();
        QVERIFY(rig.seen.ran);
        QVERIFY(rig.seen.hidesChrome);
        QVERIFY(!rig.seen.sheetShown);
        // Hiding the sheet for the capture is not a dismissal: the host's wish stays true while
        // the sheet is away.
        QVERIFY(rig.seen.presented);
        QVERIFY(!rig.kit.capture().hidesChrome());
        // Compares the whole list, so a pause that is added, dropped or moved fails the test.
        QCOMPARE(rig.clock->pauses, (std::vector<qint64>{650, 300}));
        QVERIFY(rig.presenter->isShown());
        QVNScreenshotAnnotationEditor* editor = rig.editor();
        QVERIFY(editor);
        editor->resize(560, 420);
        QVERIFY(saveShot(*rig.presenter->sheet(), u"bug-presenter-annotating"_qs));
        if (confirm)
            Q_EMIT editor->done(QByteArray("marked"));
        else
            Q_EMIT editor->cancelled();
        // Cancelling the marking keeps the picture as captured; it does not remove it from the
        // draft.
        QCOMPARE(rig.presenter->draft()->screenshotPNG(),
                 std::optional<QByteArray>(confirm ? QByteArray("marked") : hostPicture()));
        QVERIFY(rig.wizard());
        QVERIFY(rig.presenter->isShown());
    }

    void aCaptureHidesOnlyItsOwnKitsViews()
    {
        PresenterRig rig;
        PresenterRig other;
        // Stays empty if the hook never runs, which differs from false and so fails the comparison
        // below.
        std::optional<bool> otherHidden;
        rig.duringCapture = [&] { otherHidden = other.kit.capture().hidesChrome(); };
        rig.presenter->setPresented(true);
        rig.requestCapture();
        QVERIFY(rig.seen.hidesChrome);
        QCOMPARE(otherHidden, std::optional<bool>(false));
    }

    void aCaptureThatFailsReopensTheWizardAsItWas()
    {
        PresenterRig rig(std::nullopt);
        rig.presenter->setPresented(true);
        rig.requestCapture();
        QVERIFY(rig.seen.ran);
        QVERIFY(!rig.kit.capture().hidesChrome());
        QVERIFY(rig.presenter->isShown());
        QVERIFY(!rig.editor());
        QVERIFY(rig.wizard());
        QVERIFY(!rig.presenter->draft()->screenshotPNG());
    }

    void lettingGoDuringACaptureClosesNothingMore()
    {
        PresenterRig rig;
        rig.presenter->setPresented(true);
        // The sheet is already hidden at this point, so only the wish changes.
        rig.duringCapture = [&rig] { rig.presenter->setPresented(false); };
        rig.requestCapture();
        QVERIFY(!rig.presenter->isPresented());
        // The capture ends as it began: the sheet comes back with the picture to mark.
        QVERIFY(rig.presenter->isShown());
        QVERIFY(rig.editor());
    }

    void anotherViewOpensTheReportPrepared()
    {
        PresenterRig rig;
        VoiceBugExtractResponse fields;
        fields.title = u"Spoken title"_qs;
        fields.description = u"Spoken words"_qs;
        fields.frequency = u"often"_qs;
        // Nothing presents the sheet beforehand: this call opens it, sets the wish and moves the
        // draft straight to the review, step 4.
        rig.presenter->presentWith(fields, u"en"_qs, hostPicture());
        QVERIFY(rig.presenter->isShown());
        QVERIFY(rig.presenter->isPresented());
        QCOMPARE(rig.presenter->draft()->step(), 4);
        QCOMPARE(rig.presenter->draft()->title(), u"Spoken title"_qs);
        QCOMPARE(rig.presenter->draft()->screenshotPNG(), std::optional<QByteArray>(hostPicture()));
        QVERIFY(rig.wizard());
        QVERIFY(saveShot(*rig.presenter->sheet(), u"bug-presenter-prepared"_qs));
    }
};

TAVRIN_TEST(BugPresenterTest)
#include "BugPresenterTest.moc"
