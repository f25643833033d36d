#pragma once

// What the kit's views and parts share on the GUI thread, one set per host: whether the floating
// views keep out of a capture. The host makes one and hands it to the views it builds; a test
// makes its own, so that two in one process never meet. GUI thread only.

#include "QuillonKit/Overlay/QVNCaptureState.h"

namespace tavrin::quillon {

class QVNKitContext final {
public:
    QVNKitContext() = default;
    QVNKitContext(const QVNKitContext&) = delete;
    QVNKitContext& operator=(const QVNKitContext&) = delete;

    QVNCaptureState& capture() { return m_capture; }

private:
    QVNCaptureState m_capture;
};

} // namespace tavrin::quillon
