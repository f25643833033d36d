#pragma once

// A sound input under test: ready, refused or without a device as the test says; a recording
// writes the fixture note (AAC in MPEG-4, made with ffmpeg) to its file at once, and can be
// made to break off as a real device does when it is pulled.

#include "QuillonKit/Voice/QVNAudioInput.h"
#include "tests/support/TestEnv.h"

#include <QFile>

namespace tavrin::quillon::kittest {

inline QString fixtureNote()
{
    return tavrin::test::fixturePath(QStringLiteral("voice/sine-1s.m4a"));
}

class FakeAudioInput final : public QVNAudioInput {
public:
    struct State {
        int started = 0;
        int stopped = 0;
        QString lastPath;
        std::function<void()> breakOff;
    };

    Readiness readiness() override { return answer; }
    std::unique_ptr<QVNAudioRecording> record(const QString& filePath, std::function<void()> onFailure) override
    {
        if (!startsRecording)
            return nullptr;
        QFile::copy(fixtureNote(), filePath);
        ++state->started;
        state->lastPath = filePath;
        state->breakOff = std::move(onFailure);
        return std::make_unique<Recording>(state);
    }

    Readiness answer = Readiness::ready;
    bool startsRecording = true;
    std::shared_ptr<State> state = std::make_shared<State>();

private:
    class Recording final : public QVNAudioRecording {
    public:
        explicit Recording(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        void stop() override { ++m_state->stopped; }

    private:
        std::shared_ptr<State> m_state;
    };
};

} // namespace tavrin::quillon::kittest
