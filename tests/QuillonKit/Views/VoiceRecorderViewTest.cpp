#include "QuillonKit/QVNKitContext.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Views/QVNVoiceRecorderView.h"
#include "QuillonKit/Voice/QVNVoiceLanguages.h"
#include "tests/QuillonKit/FakeAudioInput.h"
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/QuillonKit/TickedPacing.h"
#include "tests/QuillonKit/Views/ViewShots.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using tavrin::test::StubReply;
using Phase = QVNVoiceRecorder::Phase;

namespace {

const QByteArray extractPath = "/v1/testers/me/bug-reports/voice-extract";
const QByteArray draftPath = "/v1/testers/me/bug-reports/quick-draft";
const QByteArray extracted = R"({"transcript":"it froze","title":"Freeze on save","description":"Saving froze",)"
                             R"("expectedBehavior":"saves","actualBehavior":"freezes","frequency":"always"})";

struct VoiceRig {
    // Over the kit of `kit` when given, else over a context of its own with no kit.
    explicit VoiceRig(std::optional<QByteArray> screenshot = std::nullopt, QVNKitContext* kit = nullptr)
        : view(std::move(screenshot),
               QVNVoiceRecorderView::Parts{FeedbackViewCalls::live(kit ? *kit : context), input, tickedPacing(beats)})
    {
        view.show();
    }
    ~VoiceRig() { beats->beat(); }

    template <typename Child = QWidget>
    Child* part(const char* name)
    {
        auto* found = view.findChild<Child*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no %s in the view", name);
        return found;
    }
    bool shows(const char* name) { return part(name)->isVisible(); }
    QString message() { return part<QLabel>("qvn_voice_message")->text(); }
    void press(const char* name) { part<QAbstractButton>(name)->click(); }
    // Records `seconds` and stops by hand.
    void speak(int seconds)
    {
        press("qvn_voice_record");
        for (int i = 0; i < seconds; ++i)
            beats->beat();
        press("qvn_voice_record");
    }

    QVNKitContext context;
    std::shared_ptr<FakeAudioInput> input = std::make_shared<FakeAudioInput>();
    std::shared_ptr<Beats> beats = std::make_shared<Beats>();
    QVNVoiceRecorderView view;
};

QString fixtureBase64()
{
    QFile note(fixtureNote());
    if (!note.open(QIODevice::ReadOnly))
        qFatal("the fixture note cannot be read");
    return QString::fromLatin1(note.readAll().toBase64());
}

} // namespace

class VoiceRecorderViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVNL10n::pinned() = QVNLanguage::en; }
    void cleanup()
    {
        QVNL10n::pinned() = std::nullopt;
        QVNVoiceLanguages::setSaved(std::nullopt);
    }

    void aFailedExtractionKeepsTheRecordingForTryAgain_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("message");
        const QByteArray longBody(300, 'e');
        // A long body is kept as a short excerpt, marked as cut.
        QTest::newRow("server error") << 500 << longBody << false
                                      << u"Server error: 500 "_qs + QString(120, u'e') + u"…"_qs;
        QTest::newRow("phone not confirmed")
            << 403 << QByteArray(R"({"error":"phone_required"})") << false
            << u"Please confirm yourself once in the QVN app first — then you can report."_qs;
        QTest::newRow("service gone") << 200 << QByteArray("{}") << true
                                      << u"The server did not answer in time. Your recording is kept — tap \"Try "
                                         u"again\" or fill in the fields manually."_qs;
    }
    void aFailedExtractionKeepsTheRecordingForTryAgain()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, down);
        QFETCH(QString, message);
        ServiceKit kit;
        kit.service.answer(extractPath, {StubReply{status, body, {}, 0}});
        kit.service.setDown(down);
        VoiceRig rig(std::nullopt, &kit.kit.context);
        QSignalSpy results(&rig.view, &QVNVoiceRecorderView::resultReady);
        rig.speak(12);
        QCOMPARE(rig.view.recorder().phase(), Phase::processing);
        QVERIFY(!rig.part<QPushButton>("qvn_voice_cancel")->isEnabled());
        QVERIFY(rig.shows("qvn_voice_progress"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.view.recorder().phase(), Phase::error, 30'000);
        QCOMPARE(rig.message(), message);
        QVERIFY(rig.view.recorder().hasRecording());
        const QString path = *rig.view.recorder().filePath();
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(rig.shows("qvn_voice_retry"));
        QVERIFY(rig.shows("qvn_voice_manual"));
        QVERIFY(!rig.shows("qvn_voice_record"));
        QVERIFY(saveShot(rig.view, u"voice-"_qs + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));

        kit.service.setDown(false);
        kit.service.answer(extractPath, {answered(extracted)});
        rig.press("qvn_voice_retry");
        QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, 15'000);
        const auto fields = results.at(0).at(0).value<std::optional<VoiceBugExtractResponse>>();
        QVERIFY(fields.has_value());
        QCOMPARE(fields->title, u"Freeze on save"_qs);
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!rig.view.recorder().hasRecording());
        const auto sent = kit.service.requestsTo(extractPath);
        QCOMPARE(sentBody(sent.last()).value(u"audio_base64"_qs).toString(), fixtureBase64());
        QCOMPARE(sentBody(sent.last()).value(u"mime_type"_qs).toString(), u"audio/mp4"_qs);
    }

    void theChosenKindAndLanguageTravelAndTheLanguageIsRemembered()
    {
        ServiceKit kit;
        kit.service.answer(extractPath, {answered(extracted)});
        {
            VoiceRig rig(std::nullopt, &kit.kit.context);
            QVERIFY(!rig.shows("qvn_quick_broken"));
            QCOMPARE(rig.view.preClassification(), u"bug"_qs);
            rig.press("qvn_voice_kind_idea");
            auto* menu = rig.part<QToolButton>("qvn_voice_language")->menu();
            QCOMPARE(menu->actions().size(), 13);
            menu->actions().at(6)->trigger(); // Français
            QCOMPARE(rig.part<QToolButton>("qvn_voice_language")->text(), u"🇫🇷 Français"_qs);
            QVERIFY(saveShot(rig.view, u"voice-idle"_qs));
            rig.press("qvn_voice_record");
            QVERIFY(!rig.shows("qvn_voice_language"));
            QVERIFY(rig.shows("qvn_voice_elapsed"));
            rig.beats->beat();
            QCOMPARE(rig.part<QLabel>("qvn_voice_elapsed")->text(), u"00:01"_qs);
            QVERIFY(saveShot(rig.view, u"voice-recording"_qs));
            rig.press("qvn_voice_record");
            QTRY_COMPARE_WITH_TIMEOUT(kit.service.requestsTo(extractPath).size(), 1, 15'000);
            const QJsonObject body = sentBody(kit.service.requestsTo(extractPath).at(0));
            QCOMPARE(body.value(u"pre_classification"_qs).toString(), u"idea"_qs);
            QCOMPARE(body.value(u"source_language"_qs).toString(), u"fr"_qs);
        }
        VoiceRig next(std::nullopt, &kit.kit.context);
        QCOMPARE(next.view.language(), std::optional<QString>(u"fr"_qs));
        auto* menu = next.part<QToolButton>("qvn_voice_language")->menu();
        QVERIFY(menu->actions().at(6)->isChecked());
        menu->actions().at(0)->trigger();
        QCOMPARE(QVNVoiceLanguages::saved(), std::nullopt);
    }

    void aSavedCodeOutsideTheListShowsAutomaticButIsSent()
    {
        ServiceKit kit;
        kit.service.answer(extractPath, {answered(extracted)});
        QVNVoiceLanguages::setSaved(u"sw"_qs);
        VoiceRig rig(std::nullopt, &kit.kit.context);
        QCOMPARE(rig.part<QToolButton>("qvn_voice_language")->text(), u"🌐 Auto-detect"_qs);
        for (QAction* entry : rig.part<QToolButton>("qvn_voice_language")->menu()->actions())
            QVERIFY(!entry->isChecked());
        rig.speak(1);
        QTRY_COMPARE_WITH_TIMEOUT(kit.service.requestsTo(extractPath).size(), 1, 15'000);
        QCOMPARE(sentBody(kit.service.requestsTo(extractPath).at(0)).value(u"source_language"_qs).toString(), u"sw"_qs);
    }

    void theLimitStopsTheRecordingAndUploadsIt()
    {
        ServiceKit kit;
        kit.service.answer(extractPath, {answered(extracted)});
        VoiceRig rig(std::nullopt, &kit.kit.context);
        QSignalSpy results(&rig.view, &QVNVoiceRecorderView::resultReady);
        rig.press("qvn_voice_record");
        for (int i = 0; i < QVNVoiceRecorderView::recordingLimitSeconds; ++i)
            rig.beats->beat();
        QCOMPARE(rig.view.recorder().elapsedText(), u"03:00"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, 15'000);
        QCOMPARE(kit.service.requestsTo(extractPath).size(), 1);
    }

    void aQuickActionThatFailsIsRepeatedByTryAgain()
    {
        ServiceKit kit;
        kit.service.answer(draftPath, {StubReply{500, "busy", {}, 0}, answered(R"({"title":"Broken layout"})")});
        VoiceRig rig(QByteArray("png"), &kit.kit.context);
        QSignalSpy results(&rig.view, &QVNVoiceRecorderView::resultReady);
        QCOMPARE(rig.part<QPushButton>("qvn_quick_looks_broken")->text(), u"🧩 Looks broken"_qs);
        QVERIFY(saveShot(rig.view, u"voice-quick-actions"_qs));
        rig.press("qvn_quick_looks_broken");
        QCOMPARE(rig.message(), u"The AI looks at the screen and writes a draft. About 3–5 seconds."_qs);
        QTRY_COMPARE_WITH_TIMEOUT(rig.view.recorder().phase(), Phase::error, 15'000);
        QCOMPARE(rig.message(), u"Could not draft the report (500 busy)."_qs);
        rig.press("qvn_voice_retry");
        QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, 15'000);
        const auto sent = kit.service.requestsTo(draftPath);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sentBody(sent.at(1)).value(u"action"_qs).toString(), u"looks_broken"_qs);
        const auto fields = results.at(0).at(0).value<std::optional<VoiceBugExtractResponse>>();
        QCOMPARE(fields->title, u"Broken layout"_qs);
        QCOMPARE(fields->preClassification, std::optional<QString>(u"uiIssue"_qs));
    }

    void withoutAKitBothPathsSaySo()
    {
        VoiceRig rig(QByteArray("png"));
        QVERIFY(!rig.context.kit());
        rig.press("qvn_quick_broken");
        QCOMPARE(rig.view.recorder().phase(), Phase::error);
        QCOMPARE(rig.message(), u"QuillonKit is not running."_qs);
        VoiceRig spoken;
        spoken.speak(2);
        QTRY_COMPARE(spoken.view.recorder().phase(), Phase::error);
        QCOMPARE(spoken.message(), u"QuillonKit is not running."_qs);
        QVERIFY(spoken.view.recorder().hasRecording());
    }

    void fillInManuallyAndCancelDeleteTheRecording()
    {
        VoiceRig rig;
        QSignalSpy results(&rig.view, &QVNVoiceRecorderView::resultReady);
        rig.speak(2);
        QTRY_COMPARE(rig.view.recorder().phase(), Phase::error);
        const QString path = *rig.view.recorder().filePath();
        rig.press("qvn_voice_manual");
        QCOMPARE(results.count(), 1);
        QCOMPARE(results.at(0).at(0).value<std::optional<VoiceBugExtractResponse>>(), std::nullopt);
        QVERIFY(!QFileInfo::exists(path));

        VoiceRig other;
        QSignalSpy cancelled(&other.view, &QVNVoiceRecorderView::cancelled);
        other.press("qvn_voice_record");
        const QString recording = *other.view.recorder().filePath();
        other.press("qvn_voice_cancel");
        QCOMPARE(cancelled.count(), 1);
        QVERIFY(!QFileInfo::exists(recording));
    }
};

TAVRIN_TEST(VoiceRecorderViewTest)
#include "VoiceRecorderViewTest.moc"
