#pragma once

// What kind of file an attachment to a bug report is. Written on the wire as its raw text.

#include "common/EnumText.h"

#include <utility>

namespace tavrin::quillon {

enum class AttachmentFileType { image, screenshot, voiceNote, screenRecording };

} // namespace tavrin::quillon

template <>
struct tavrin::EnumText<tavrin::quillon::AttachmentFileType> {
    static constexpr std::pair<tavrin::quillon::AttachmentFileType, const char*> values[] = {
        {tavrin::quillon::AttachmentFileType::image, "image"},
        {tavrin::quillon::AttachmentFileType::screenshot, "screenshot"},
        {tavrin::quillon::AttachmentFileType::voiceNote, "voice_note"},
        {tavrin::quillon::AttachmentFileType::screenRecording, "screen_recording"},
    };
};
