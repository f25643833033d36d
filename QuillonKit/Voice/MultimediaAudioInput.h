#pragma once

// The sound input through Qt Multimedia: the default input device into a media recorder. With no
// input device it says so at once, before anything is created.

#include "QuillonKit/Voice/QVNAudioInput.h"

namespace tavrin::quillon {

class MultimediaAudioInput final : public QVNAudioInput {
public:
    Readiness readiness() override;
    std::unique_ptr<QVNAudioRecording> record(const QString& filePath, std::function<void()> onFailure) override;
};

} // namespace tavrin::quillon
