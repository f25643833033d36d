/*
 * Drives the voice recorder through its phases with a fake audio input and a clock that moves only
 * when a test beats it, so three minutes of recording pass at once. Rig ties the three together: a
 * beat is one second to the recorder, the input's shared state counts starts and stops, and
 * continued counts the hand-ons given to start. Work that comes back through the event loop is
 * awaited with the QTRY macros; the rest is checked right after the call. The last test uses the
 * real audio input instead.
 */
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Voice/MultimediaAudioInput.h"
#include "QuillonKit/Voice/QVNVoiceRecorder.h"
#include "tests/QuillonKit/FakeAudioInput.h"
#include "tests/QuillonKit/TickedPacing.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using Phase = QVNVoiceRecorder::Phase;
using Readiness = QVNAudioInput::Readiness;

namespace {

// Can be neither copied nor moved, because of the unique_ptr and the declared destructor. That
// suits start, whose callback keeps a pointer to the Rig.
struct Rig {
    std::shared_ptr<FakeAudioInput> input = std::make_shared<FakeAudioInput>();
    std::shared_ptr<Beats> beats = std::make_shared<Beats>();
    // Declared after input and beats because its initializer uses both, and members are
    // initialized in declaration order.
    std::unique_ptr<QVNVoiceRecorder> recorder = std::make_unique<QVNVoiceRecorder>(input, tickedPacing(beats));
    int continued = 0;

    // A ticker still waiting ends once it finds its recorder gone.
    ~Rig()
    {
        // Does nothing if a test has already reset the recorder itself.
        recorder.reset();
        beats->beat();
    }
    void start(int maxSeconds)
    {
        recorder->start(maxSeconds, [this] { ++continued; });
    }
    void pass(int seconds)
    {
        for (int i = 0; i < seconds; ++i)
            beats->beat();
    }
};

// The permission bits for group and others. A folder whose permissions share no bit with this mask
// is open to its owner alone.
QFile::Permissions othersMay()
{
    return QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
        | QFile::ExeOther;
}

} // namespace

class VoiceRecorderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected error messages below are the English ones.
    void init() { QVNL10n::pinned() = QVNLanguage::en; }
    void cleanup() { QVNL10n::pinned() = std::nullopt; }

    void theCounterReadsMinutesAndSeconds_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << qint64(0) << u"00:00"_qs;
        QTest::newRow("59") << qint64(59) << u"00:59"_qs;
        QTest::newRow("60") << qint64(60) << u"01:00"_qs;
        QTest::newRow("65") << qint64(65) << u"01:05"_qs;
        QTest::newRow("limit") << qint64(180) << u"03:00"_qs;
        // 6000 / 60 = 100: the minutes grow to three digits and do not roll over into hours.
        QTest::newRow("minutes uncapped") << qint64(6000) << u"100:00"_qs;
    }
    void theCounterReadsMinutesAndSeconds()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(QVNVoiceRecorder::elapsedText(seconds), text);
    }

    void theLimitStopsTheRecordingOnceAndHandsOn()
    {
        Rig rig;
        rig.start(180);
        QCOMPARE(rig.recorder->phase(), Phase::recording);
        QCOMPARE(rig.recorder->elapsedText(), u"00:00"_qs);
        // One second short of the limit of 180, so the recording must still run.
        rig.pass(179);
        QCOMPARE(rig.recorder->phase(), Phase::recording);
        QCOMPARE(rig.recorder->elapsed(), 179);
        rig.pass(1);
        QCOMPARE(rig.recorder->phase(), Phase::processing);
        QCOMPARE(rig.recorder->elapsedText(), u"03:00"_qs);
        QCOMPARE(rig.input->state->stopped, 1);
        // The phase and the stop are visible right after the last beat, but the continuation may
        // come later through the event loop, so it is polled.
        QTRY_COMPARE(rig.continued, 1);
        QCOMPARE(rig.beats->waiting.size(), size_t(0));
        // With a ticker left over, these beats would take elapsed to 185 or hand on a second time.
        rig.pass(5);
        QCOMPARE(rig.recorder->elapsed(), 180);
        QCOMPARE(rig.continued, 1);
        QVERIFY(rig.recorder->hasRecording());
    }

    void aManualStopKeepsTheSecondsAndTheFile()
    {
        Rig rig;
        rig.start(180);
        rig.pass(12);
        bool handedOn = false;
        // This continuation belongs to the stop. The one given to start is for the limit, and
        // continued staying 0 at the end shows that a manual stop does not run it.
        rig.recorder->stop([&handedOn] { handedOn = true; });
        QVERIFY2(!handedOn, "the continuation runs after the stop, not inside it");
        QCOMPARE(rig.recorder->phase(), Phase::processing);
        QTRY_VERIFY(handedOn);
        rig.pass(3);
        QCOMPARE(rig.recorder->elapsed(), 12);
        QVERIFY(rig.recorder->hasRecording());
        const QString path = *rig.recorder->filePath();
        QVERIFY(QFileInfo(path).fileName().startsWith(u"qvn-voice-"_qs));
        QVERIFY(path.endsWith(u".m4a"_qs));
        // Compares the size with the fixture note's, not the bytes.
        QCOMPARE(QFileInfo(path).size(), QFileInfo(fixtureNote()).size());
        QCOMPARE(rig.continued, 0);
    }

    void discardDeletesTheFileAndLeavesThePhase()
    {
        Rig rig;
        rig.start(180);
        rig.pass(2);
        rig.recorder->stop({});
        // Taken before the discard, since afterwards there is no recording to ask for its path.
        const QString path = *rig.recorder->filePath();
        rig.recorder->discard();
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!rig.recorder->hasRecording());
        QCOMPARE(rig.recorder->phase(), Phase::processing);
        QCOMPARE(rig.recorder->elapsed(), 2);
        // A second discard finds nothing to delete and must change nothing. The input has still
        // been stopped once, by stop itself.
        rig.recorder->discard();
        QVERIFY(!rig.recorder->hasRecording());
        QCOMPARE(rig.input->state->stopped, 1);
    }

    void aRecordingThatCannotStartSaysWhyAndLeavesNothing_data()
    {
        QTest::addColumn<Readiness>("readiness");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << Readiness::denied << true << u"Microphone permission denied."_qs;
        QTest::newRow("no device") << Readiness::noDevice << true
                                   << u"No microphone found. Connect one and try again."_qs;
        // The input is ready but refuses to begin, which the user sees as a recording that could
        // not be saved.
        QTest::newRow("does not start") << Readiness::ready << false << u"Recording could not be saved."_qs;
    }
    void aRecordingThatCannotStartSaysWhyAndLeavesNothing()
    {
        QFETCH(Readiness, readiness);
        QFETCH(bool, starts);
        QFETCH(QString, message);
        Rig rig;
        rig.input->answer = readiness;
        rig.input->startsRecording = starts;
        // Attached before start, so a count of 1 means the phase went straight to error without
        // passing through recording.
        QSignalSpy phases(rig.recorder.get(), &QVNVoiceRecorder::phaseChanged);
        rig.start(180);
        QCOMPARE(rig.recorder->phase(), Phase::error);
        QCOMPARE(rig.recorder->errorMessage(), std::optional<QString>(message));
        QCOMPARE(phases.count(), 1);
        QVERIFY(!rig.recorder->hasRecording());
        QCOMPARE(rig.input->state->started, 0);
        // No ticker may be left waiting for a recording that never began.
        QCOMPARE(rig.beats->waiting.size(), size_t(0));
    }

    void theNoteLivesInAPrivateFolderThatGoesWithTheRecorder()
    {
        Rig rig;
        rig.start(180);
        const QString path = *rig.recorder->filePath();
        const QFileInfo folder(QFileInfo(path).absolutePath());
        QVERIFY(folder.isDir());
        // The folder must be the recorder's own and not the shared temp folder, because it is
        // deleted along with the recorder.
        QVERIFY(folder.absoluteFilePath() != QFileInfo(QDir::tempPath()).absoluteFilePath());
        QCOMPARE(folder.permissions() & othersMay(), QFile::Permissions());
        // The recorder goes while it is still recording, so its destructor has to stop the input
        // and then leave neither file nor folder. The Rig still holds the input, so its state can
        // be read afterwards.
        rig.recorder.reset();
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!QFileInfo::exists(folder.absoluteFilePath()));
        QCOMPARE(rig.input->state->stopped, 1);
    }

    void aRecordingThatBreaksOffIsDroppedWithItsFile()
    {
        Rig rig;
        rig.start(180);
        rig.pass(4);
        const QString path = *rig.recorder->filePath();
        rig.input->state->breakOff();
        QTRY_COMPARE(rig.recorder->phase(), Phase::error);
        QCOMPARE(rig.recorder->errorMessage(), std::optional<QString>(u"Recording could not be saved."_qs));
        QVERIFY(!rig.recorder->hasRecording());
        QVERIFY(!QFileInfo::exists(path));
        // The ticker has to end with the recording; otherwise this beat would make elapsed 5.
        rig.pass(1);
        QCOMPARE(rig.recorder->elapsed(), 4);
    }

    void withoutASoundInputTheRealRecorderSaysSoAtOnce()
    {
        // The outcome depends on the machine's hardware, so the test runs only where Qt lists no
        // sound input.
        if (!QMediaDevices::audioInputs().isEmpty())
            QSKIP("this machine has a sound input");
        auto beats = std::make_shared<Beats>();
        QVNVoiceRecorder recorder(std::make_shared<MultimediaAudioInput>(), tickedPacing(beats));
        recorder.start(180, [] {});
        QVERIFY(beats->waiting.empty());
        QCOMPARE(recorder.phase(), Phase::error);
        QCOMPARE(recorder.errorMessage(),
                 std::optional<QString>(u"No microphone found. Connect one and try again."_qs));
        QVERIFY(!recorder.hasRecording());
    }
};

TAVRIN_TEST(VoiceRecorderTest)
#include "VoiceRecorderTest.moc"
