/*
 * Drives a recording from start() to stop() or discard() and reports phase and seconds through
 * signals. A successful start() takes a new run number, stores the recording and its path, and
 * launches tick(), a coroutine that counts seconds and stops at the limit. endRecording() advances
 * m_run, by which a waiting ticker or a late failure report finds itself outdated. stop() keeps
 * the file for the caller, discard() deletes it.
 */
#include "QuillonKit/Voice/QVNVoiceRecorder.h"

#include "QuillonKit/QVNL10n.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QUuid>

namespace tavrin::quillon {

namespace {

QString couldNotSave()
{
    return QVNL10n::text(u"Recording could not be saved.", u"Aufnahme konnte nicht gespeichert werden.");
}

// After the call that asked for it, on the GUI thread.
void later(QObject* context, std::function<void()> work)
{
    // The timer is tied to the context object, so the work is dropped if that object is destroyed
    // first.
    if (work)
        QTimer::singleShot(0, context, std::move(work));
}

} // namespace

QVNVoiceRecorder::QVNVoiceRecorder(std::shared_ptr<QVNAudioInput> input, ViewPacing pacing, QObject* parent)
    : QObject(parent), m_input(std::move(input)), m_pacing(std::move(pacing))
{
}

QVNVoiceRecorder::~QVNVoiceRecorder()
{
    ++m_run;
    if (m_recording)
        m_recording->stop();
    // Released by hand: m_folder is declared after m_recording and would otherwise be destroyed
    // first, under a recording that still exists.
    m_recording.reset();
    // The folder goes with everything in it.
}

QString QVNVoiceRecorder::elapsedText() const
{
    return elapsedText(m_elapsed);
}

QString QVNVoiceRecorder::elapsedText(qint64 seconds)
{
    // Both parts are padded to two digits: 75 seconds read 01:15.
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

std::optional<QString> QVNVoiceRecorder::newFilePath()
{
    if (!m_folder) {
        // QTemporaryDir makes its folder readable by its owner only.
        auto folder = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("qvn-voice-XXXXXX")));
        // An invalid folder is not stored, so the next start tries again. A valid one serves all
        // later recordings, each under its own UUID name.
        if (!folder->isValid())
            return std::nullopt;
        m_folder = std::move(folder);
    }
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return m_folder->filePath(QStringLiteral("qvn-voice-") + uuid + QStringLiteral(".m4a"));
}

void QVNVoiceRecorder::start(int maxSeconds, std::function<void()> onAutoStop)
{
    switch (m_input->readiness()) {
    case QVNAudioInput::Readiness::denied:
        fail(QVNL10n::text(u"Microphone permission denied.", u"Mikrofon-Berechtigung verweigert."));
        return;
    case QVNAudioInput::Readiness::noDevice:
        fail(QVNL10n::text(u"No microphone found. Connect one and try again.",
                           u"Kein Mikrofon gefunden. Schließe eins an und versuche es nochmal."));
        return;
    case QVNAudioInput::Readiness::ready:
        break;
    }
    const std::optional<QString> path = newFilePath();
    // The failure callback needs its number before record() returns, while m_run takes it over
    // only once the recording has started.
    const quint64 run = m_run + 1;
    QPointer<QVNVoiceRecorder> self(this);
    std::unique_ptr<QVNAudioRecording> recording;
    if (path) {
        recording = m_input->record(*path, [self, run] {
            // The input may still be inside its own signal: drop the recording afterwards.
            if (self)
                later(self, [self, run] {
                    if (self)
                        self->recordingBrokeOff(run);
                });
        });
    }
    if (!recording) {
        // The input may have created the file before it failed.
        if (path)
            QFile::remove(*path);
        fail(couldNotSave());
        return;
    }
    m_run = run;
    m_recording = std::move(recording);
    m_filePath = path;
    m_elapsed = 0;
    Q_EMIT elapsedChanged(m_elapsed);
    setPhase(Phase::recording);
    tick(run, maxSeconds, std::move(onAutoStop));
}

QCoro::Task<> QVNVoiceRecorder::tick(quint64 run, int maxSeconds, std::function<void()> onAutoStop)
{
    QPointer<QVNVoiceRecorder> self(this);
    // The pacing outlives a released recorder until the loop notices.
    const ViewPacing pacing = m_pacing;
    while (true) {
        auto pausing = pacing.pause(std::chrono::seconds(1));
        co_await pausing;
        // The ticker ends when the recorder is gone, when m_run has moved on, or when setPhase()
        // has left the recording phase. self is tested first because the other two read through
        // it.
        if (!self || self->m_run != run || self->m_phase != Phase::recording)
            co_return;
        ++self->m_elapsed;
        Q_EMIT self->elapsedChanged(self->m_elapsed);
        // With a limit of 3 the count goes 1, 2, 3 and stops. A limit of 0 or less still lets the
        // first second pass.
        if (self->m_elapsed >= maxSeconds) {
            self->stop(std::move(onAutoStop));
            co_return;
        }
    }
}

void QVNVoiceRecorder::endRecording()
{
    // Advanced before stop(), so a failure that the input reports while stopping carries an old
    // number and is ignored.
    ++m_run;
    if (m_recording)
        m_recording->stop();
    m_recording.reset();
}

void QVNVoiceRecorder::stop(std::function<void()> then)
{
    endRecording();
    setPhase(Phase::processing);
    later(this, std::move(then));
}

void QVNVoiceRecorder::discard()
{
    // Ends the recording before its file is removed, so that nothing is still being recorded into
    // it.
    endRecording();
    if (m_filePath)
        QFile::remove(*m_filePath);
    m_filePath.reset();
}

void QVNVoiceRecorder::recordingBrokeOff(quint64 run)
{
    // discard() below advances m_run, so a second report of the same break-off does nothing.
    if (run != m_run || !m_recording)
        return;
    discard();
    fail(couldNotSave());
}

void QVNVoiceRecorder::setPhase(Phase phase)
{
    if (phase == m_phase)
        return;
    // Stored before the signal, so that a slot asking phase() sees the new one.
    m_phase = phase;
    Q_EMIT phaseChanged(phase);
}

void QVNVoiceRecorder::fail(const QString& message)
{
    // Set before any signal, for slots that read it. Later phase changes do not clear it, so it
    // describes the present state in the error phase alone.
    m_errorMessage = message;
    if (m_phase == Phase::error) {
        // The message changed under the same phase: the view reads it again.
        Q_EMIT phaseChanged(m_phase);
        return;
    }
    setPhase(Phase::error);
}

} // namespace tavrin::quillon
