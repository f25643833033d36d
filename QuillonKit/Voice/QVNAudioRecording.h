#pragma once

// One recording in progress on the machine's sound input. Stopping finishes the file; the
// recording is dropped after it stopped.

namespace tavrin::quillon {

class QVNAudioRecording {
public:
    virtual ~QVNAudioRecording() = default;
    virtual void stop() = 0;
};

} // namespace tavrin::quillon
