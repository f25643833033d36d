#pragma once

// What the kit's views and parts share on the GUI thread, one set per host: whether the floating
// views keep out of a capture and the view state with its notice. The host makes one and hands it to the views it
// builds; a test makes its own, so that two in one process never meet. GUI thread only.

#include "QuillonKit/Overlay/QVNCaptureState.h"
#include "QuillonKit/Overlay/QVNUIState.h"

namespace tavrin::quillon {

class QVNKitContext final {
public:
    QVNKitContext() = default;
    QVNKitContext(const QVNKitContext&) = delete;
    QVNKitContext& operator=(const QVNKitContext&) = delete;

    QVNCaptureState& capture() { return m_capture; }
    QVNUIState& ui() { return m_ui; }

private:
    QVNCaptureState m_capture;
    QVNUIState m_ui;
};

} // namespace tavrin::quillon
