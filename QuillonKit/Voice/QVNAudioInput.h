#pragma once

// The machine's sound input as the voice recorder uses it: whether it may and can record, and a
// recording of AAC in MPEG-4 (44.1 kHz, one channel, 64 kbit/s) into a file. GUI thread.

#include "QuillonKit/Voice/QVNAudioRecording.h"

#include <QString>

#include <functional>
#include <memory>

namespace tavrin::quillon {

class QVNAudioInput {
public:
    enum class Readiness { ready, denied, noDevice };

    virtual ~QVNAudioInput() = default;
    virtual Readiness readiness() = 0;
    // Null when the recording could not start. `onFailure` runs (GUI thread) when a started
    // recording breaks off; the recording is dropped then.
    virtual std::unique_ptr<QVNAudioRecording> record(const QString& filePath, std::function<void()> onFailure) = 0;
};

} // namespace tavrin::quillon
