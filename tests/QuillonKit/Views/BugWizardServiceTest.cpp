/*
 * Runs the bug report wizard on live kit calls against a test service, so a report really passes
 * through the outbox, the sending and the upload of its screenshot. LiveWizard fills the draft,
 * clicks past the privacy check and waits for the outcome, while its CallHold keeps the closing
 * pause open until release(). The tests turn the service off and on, move the kit's time forward,
 * flush the outbox, and compare what is queued with the requests that reached the service.
 */
#include "QuillonKit/Views/QVNBugReportWizard.h"
#include "QuillonKit/Views/Screenshot.h"
#include "tests/QuillonKit/RecordingStorage.h"
#include "tests/QuillonKit/ScriptedViewCalls.h"
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/QuillonKit/Views/ViewShots.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

// Used both to script the answer to the upload and to find the upload requests later, so the two
// have to name the same path.
const QByteArray attachmentsPath = "/v1/testers/me/bug-reports/r-1/attachments";

QByteArray redPicture()
{
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(QColor(200, 60, 40));
    return *Screenshot::encodePNG(image);
}

// The wizard over the running kit of `context`, its closing pause held until the test lets it end.
struct LiveWizard {
    explicit LiveWizard(QVNKitContext& context)
    {
        QVNBugReportWizard::Actions actions;
        actions.calls = BugReportCalls::live(context);
        // Ignores the length it is given: the pause lasts until the hold is released, however long
        // the wizard asked for.
        actions.pacing.pause = [this](std::chrono::milliseconds) -> QCoro::Task<> {
            auto passing = hold.pass();
            co_await passing;
        };
        // Closed before the wizard exists, so that its first pause is already held.
        hold.closed = true;
        wizard = std::make_unique<QVNBugReportWizard>(&draft, std::move(actions));
        wizard->resize(460, 640);
        wizard->show();
    }
    // Fills, attaches the picture, submits past the privacy check and waits for the outcome.
    QString submit(const QString& title)
    {
        // Returns the text of the outcome label, or an empty string if the privacy check does not
        // appear or no outcome comes within 30 seconds. An empty result then fails the caller's
        // comparison with the expected sentence.
        draft.setTitle(title);
        draft.setDetails(u"The dialog stays open"_qs);
        draft.setScreenshotPNG(redPicture());
        draft.setStep(4);
        wizard->findChild<QPushButton*>(u"qvn_bug_submit"_qs)->click();
        auto* alert = wizard->findChild<QMessageBox*>(u"qvn_privacy_check"_qs);
        if (!alert)
            return {};
        alert->findChild<QPushButton*>(u"qvn_privacy_submit"_qs)->click();
        if (!QTest::qWaitFor([this] { return wizard->outcome().has_value(); }, 30'000))
            return {};
        return wizard->findChild<QLabel*>(u"qvn_bug_outcome"_qs)->text();
    }
    // The hold and the draft stand before the wizard so that they outlive it: the wizard keeps a
    // pointer to the draft, and its pause uses the hold.
    CallHold hold;
    QVNBugDraft draft;
    std::unique_ptr<QVNBugReportWizard> wizard;
};

} // namespace

class BugWizardServiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::English)); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void aReportMadeWhileTheServiceIsDownIsKeptThenDeliveredWithItsScreenshot()
    {
        ServiceKit service;
        service.service.setDown(true);
        service.service.answer(attachmentsPath, {answered(R"({"id":"a-1","fileName":"screenshot.png",
            "fileType":"screenshot","fileSize":1})")});
        LiveWizard offline(service.kit.context);
        const QString kept = offline.submit(u"Save does nothing"_qs);
        QCOMPARE(kept, u"Thanks — saved on this device. It will be sent as soon as you are online again."_qs);
        QCOMPARE(offline.wizard->outcome()->kind, QVNBugReportOutcome::Kind::queued);
        QVERIFY(saveShot(*offline.wizard, u"bug-wizard-live-kept"_qs));
        const std::vector<OutboxRow> rows = service.queued();
        QCOMPARE(rows.size(), std::size_t(1));
        QVERIFY(rows[0].attachments);
        QCOMPARE(rows[0].attachments->at(0).fileName, u"screenshot.png"_qs);
        // Set up before the release, so the close signal cannot slip by unseen.
        QSignalSpy closes(offline.wizard.get(), &QVNBugReportWizard::closeRequested);
        offline.hold.release();
        QTRY_COMPARE(closes.size(), 1);
        // Closing clears the draft although the report has not been delivered yet; from here on
        // the outbox holds the only copy.
        QVERIFY(offline.draft.title().isEmpty());

        // Back online: the kept report goes, with its picture, once.
        service.service.setDown(false);
        service.kit.advance(60 * 60);
        // Awaits the flush and does not just start it, because the checks below need its result.
        service.kit.onKit([k = service.kit.kit]() -> QCoro::Task<> {
            auto flushing = k->reports().flushOutbox();
            co_await flushing;
        });
        QVERIFY(service.queued().empty());
        const auto reports = service.reports();
        // Only the last request is compared, so earlier attempts do not matter here.
        QCOMPARE(sentBody(reports.last()).value(u"title"_qs).toString(), u"Save does nothing"_qs);
        const auto uploads = service.service.requestsTo(attachmentsPath);
        QCOMPARE(uploads.size(), 1);
        const QJsonObject upload = QJsonDocument::fromJson(uploads[0].body).object();
        // The picture travels as base64 inside the JSON body; decoded, it must match the attached
        // bytes exactly.
        QCOMPARE(QByteArray::fromBase64(upload.value(u"fileData"_qs).toString().toLatin1()), redPicture());

        // A report made now arrives at once, and says so.
        LiveWizard online(service.kit.context);
        const QString arrived = online.submit(u"Second report"_qs);
        QCOMPARE(arrived, u"Thanks — it arrived. You'll hear from us as soon as someone looks at it."_qs);
        QVERIFY(service.queued().empty());
        QVERIFY(saveShot(*online.wizard, u"bug-wizard-live-sent"_qs));
        online.hold.release();
    }

    // A full disk while the service is down: the report lives in memory only, so the tester hears
    // it failed, not that it is saved, and told so it never goes later.
    void aReportTheStoreRefusedIsNotSaidToBeSaved()
    {
        std::shared_ptr<tavrin::test::RecordingStorage> full;
        // The callback runs while the kit is being built and wraps the storage the kit would have
        // used, keeping a handle in `full` so the test can make it refuse writes later.
        ServiceKit service({}, {}, [&full](QuillonKit::Parts& parts) {
            full = std::make_shared<tavrin::test::RecordingStorage>(parts.storage);
            parts.storage = full;
        });
        // Refusal begins only once the kit is built, and names the outbox alone, so other writes
        // are not affected.
        full->refuseWritesOf(u"outbox_"_qs);
        service.service.setDown(true);
        LiveWizard offline(service.kit.context);
        QCOMPARE(offline.submit(u"Save does nothing"_qs), u"Could not submit bug report. Please try again later."_qs);
        QCOMPARE(offline.wizard->outcome()->kind, QVNBugReportOutcome::Kind::failed);
        QVERIFY(service.queued().empty());
        // Counted after the failed submit, so attempts made while the service was down are
        // included. If the count grows after the flush, a report the tester was told had failed
        // was sent anyway.
        const qsizetype tried = service.reports().size();
        service.service.setDown(false);
        service.kit.advance(60 * 60);
        service.kit.onKit([k = service.kit.kit]() -> QCoro::Task<> {
            auto flushing = k->reports().flushOutbox();
            co_await flushing;
        });
        QCOMPARE(service.reports().size(), tried);
        offline.hold.release();
    }
};

TAVRIN_TEST(BugWizardServiceTest)
#include "BugWizardServiceTest.moc"
