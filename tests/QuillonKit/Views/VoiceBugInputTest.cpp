#include "QuillonKit/QVNKitContext.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Views/QVNVoiceBugPresenter.h"
#include "tests/QuillonKit/FakeAudioInput.h"
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/QuillonKit/TickedPacing.h"
#include "tests/QuillonKit/Views/ViewShots.h"
#include "tests/support/TestRegistry.h"

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using Phase = QVNVoiceRecorder::Phase;

namespace {

const QByteArray inputExtractPath = "/v1/testers/me/bug-reports/voice-extract";

QVNVoiceBugInputView::Parts partsWith(QVNKitContext& context, const std::shared_ptr<Beats>& beats)
{
    QVNVoiceBugInputView::Parts parts;
    parts.voice = QVNVoiceRecorderView::Parts{FeedbackViewCalls::live(context), std::make_shared<FakeAudioInput>(),
                                              tickedPacing(beats)};
    return parts;
}

void pressIn(QWidget& view, const char* name)
{
    auto* button = view.findChild<QAbstractButton*>(QString::fromLatin1(name));
    if (!button)
        qFatal("no %s in the view", name);
    button->click();
}

QCoro::Task<std::optional<QByteArray>> capturedAs(std::optional<QByteArray> png)
{
    co_return png;
}

} // namespace

class VoiceBugInputTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVNL10n::pinned() = QVNLanguage::en; }
    void cleanup() { QVNL10n::pinned() = std::nullopt; }

    void fillingInByHandOpensTheWizardOnTheDetailsWithThePicture()
    {
        auto beats = std::make_shared<Beats>();
        QVNKitContext context;
        QVNVoiceBugInputView view(QByteArray("png-bytes"), partsWith(context, beats));
        view.show();
        pressIn(*view.recorderView(), "qvn_voice_record");
        pressIn(*view.recorderView(), "qvn_voice_record");
        // No kit is running: the upload fails and offers to fill in by hand.
        QTRY_COMPARE(view.phase(), Phase::error);
        pressIn(*view.recorderView(), "qvn_voice_manual");
        QVERIFY(view.reviewing());
        QVERIFY(view.wizard()->isVisible());
        QVERIFY(!view.recorderView()->isVisible());
        QCOMPARE(view.draft()->step(), QVNVoiceBugInputView::detailsStep);
        QCOMPARE(view.draft()->screenshotPNG(), std::optional<QByteArray>(QByteArray("png-bytes")));
        QCOMPARE(view.draft()->title(), QString());
        QVERIFY(saveShot(view, u"voice-bug-manual"_qs));
        beats->beat();
    }

    void extractedFieldsOpenTheWizardOverAFreshDraft()
    {
        ServiceKit kit;
        kit.service.answer(
            inputExtractPath,
            {answered(R"({"transcript":"it froze","title":"Freeze on save","description":"Saving )"
                      R"(froze","expectedBehavior":"saves","actualBehavior":"freezes","frequency":"always"})")});
        auto beats = std::make_shared<Beats>();
        QVNVoiceBugInputView view(QByteArray("png-bytes"), partsWith(kit.kit.context, beats));
        view.show();
        pressIn(*view.recorderView(), "qvn_voice_record");
        beats->beat();
        pressIn(*view.recorderView(), "qvn_voice_record");
        QTRY_VERIFY_WITH_TIMEOUT(view.reviewing(), 15'000);
        QCOMPARE(view.draft()->title(), u"Freeze on save"_qs);
        QCOMPARE(view.draft()->screenshotPNG(), std::optional<QByteArray>(QByteArray("png-bytes")));
        QCOMPARE(view.draft()->step(), QVNBugDraft::reviewStep);
        QVERIFY(saveShot(view, u"voice-bug-extracted"_qs));
    }

    void theWizardsVoiceSheetHandsItsFieldsToTheWizard()
    {
        ServiceKit kit;
        kit.service.answer(
            inputExtractPath,
            {answered(R"({"transcript":"it froze","title":"Freeze on save","description":"Saving )"
                      R"(froze","expectedBehavior":"saves","actualBehavior":"freezes","frequency":"always"})")});
        auto beats = std::make_shared<Beats>();
        QVNBugDraft draft;
        QVNBugReportWizard::Actions actions;
        actions.calls = BugReportCalls::live(kit.kit.context);
        actions.voiceSheet = QVNVoiceBugInputView::wizardVoiceSheet(partsWith(kit.kit.context, beats).voice);
        QVNBugReportWizard wizard(&draft, actions);
        wizard.show();
        pressIn(wizard, "qvn_bug_voice");
        auto* voice = wizard.findChild<QVNVoiceRecorderView*>();
        QVERIFY(voice);
        QVERIFY(!voice->findChild<QWidget*>(u"qvn_quick_broken"_qs)->isVisible());
        pressIn(*voice, "qvn_voice_record");
        beats->beat();
        pressIn(*voice, "qvn_voice_record");
        QTRY_COMPARE_WITH_TIMEOUT(draft.title(), u"Freeze on save"_qs, 15'000);
        QTRY_VERIFY(!wizard.findChild<QVNVoiceRecorderView*>());
    }

    void thePresenterHidesTheChromeForTheCaptureThenOpensTheSheet_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("picture");
        QTest::addColumn<bool>("quickActions");
        QTest::newRow("captured") << std::optional<QByteArray>(QByteArray("png")) << true;
        QTest::newRow("capture failed") << std::optional<QByteArray>() << false;
    }
    void thePresenterHidesTheChromeForTheCaptureThenOpensTheSheet()
    {
        QFETCH(std::optional<QByteArray>, picture);
        QFETCH(bool, quickActions);
        QVNKitContext kit;
        QWidget host;
        host.resize(400, 300);
        host.show();
        auto beats = std::make_shared<Beats>();
        QVNVoiceBugPresenter::Options options{partsWith(kit, beats), [picture] { return capturedAs(picture); }};
        QVERIFY(!QVNVoiceBugPresenter::attach(&host, kit, QVNChannel::store, options));
        QVNVoiceBugPresenter* presenter = QVNVoiceBugPresenter::attach(&host, kit, QVNChannel::beta, options);
        QVERIFY(presenter);
        QSignalSpy presented(presenter, &QVNVoiceBugPresenter::presentedChanged);
        presenter->setPresented(true);
        QVERIFY(kit.capture().hidesChrome());
        QVERIFY(!presenter->sheet());
        beats->beat(); // the pause before the capture
        QVERIFY(!kit.capture().hidesChrome());
        QVERIFY(presenter->sheet());
        QVERIFY(presenter->captureId().has_value());
        auto* input = presenter->sheet()->findChild<QVNVoiceBugInputView*>();
        QVERIFY(input);
        QTRY_VERIFY(input->isVisible());
        QCOMPARE(input->findChild<QWidget*>(u"qvn_quick_broken"_qs)->isVisible(), quickActions);
        pressIn(*input->recorderView(), "qvn_voice_cancel");
        QTRY_VERIFY(!presenter->sheet());
        QVERIFY(!presenter->isPresented());
        QCOMPARE(presented.count(), 2);
        QCOMPARE(presented.at(1).at(0).toBool(), false);
        QCOMPARE(presenter->captureId(), std::nullopt);
    }
};

TAVRIN_TEST(VoiceBugInputTest)
#include "VoiceBugInputTest.moc"
