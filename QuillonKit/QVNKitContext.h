#pragma once

// What the kit's views and parts share on the GUI thread, one set per host: whether the tester
// interface may show and under which handle, whether the floating views keep out of a capture, the view state with its
// notice and the live link controller. The host makes one and hands it to the views it builds; a test makes its own, so
// that two in one process never meet. GUI thread only.

#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/Live/QVNLiveLinkController.h"
#include "QuillonKit/Overlay/QVNCaptureState.h"
#include "QuillonKit/Overlay/QVNUIState.h"

#include "common/Defaults.h"

namespace tavrin::quillon {

class QVNKitContext final {
public:
    // `defaults` keeps the live link's switch.
    explicit QVNKitContext(Defaults defaults = Defaults::standard()) : m_liveLink(std::move(defaults)) {}
    QVNKitContext(const QVNKitContext&) = delete;
    QVNKitContext& operator=(const QVNKitContext&) = delete;

    QVNAccessModel& access() { return m_access; }
    QVNCaptureState& capture() { return m_capture; }
    QVNUIState& ui() { return m_ui; }
    QVNLiveLinkController& liveLink() { return m_liveLink; }

private:
    QVNAccessModel m_access;
    QVNCaptureState m_capture;
    QVNUIState m_ui;
    QVNLiveLinkController m_liveLink;
};

} // namespace tavrin::quillon
