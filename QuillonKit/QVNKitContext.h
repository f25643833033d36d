#pragma once

// What the kit's views and parts share on the GUI thread, one set per host: whether the tester
// interface may show and under which handle, where the running kit is found, whether the floating views keep out of a
// capture, the view state with its notice and the live link controller. The host makes one and hands it to the views it
// builds; a test makes its own, so that two in one process never meet. GUI thread only.

#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/KitSlot.h"
#include "QuillonKit/KitSource.h"
#include "QuillonKit/Live/QVNLiveLinkController.h"
#include "QuillonKit/Overlay/QVNCaptureState.h"
#include "QuillonKit/Overlay/QVNUIState.h"

#include "common/Defaults.h"

namespace tavrin::quillon {

class QVNKitContext final {
public:
    // `defaults` keeps the live link's switch.
    explicit QVNKitContext(Defaults defaults = Defaults::standard())
        : m_ui(ViewPacing::system(), kitSource()), m_liveLink(std::move(defaults), {kitSource()})
    {
    }
    QVNKitContext(const QVNKitContext&) = delete;
    QVNKitContext& operator=(const QVNKitContext&) = delete;

    // The kit a start over this context made, until it detaches; none before. Any thread.
    std::shared_ptr<QuillonKit> kit() const { return m_slot->get(); }
    // kit(), asked each time; it stays safe to ask after the context is gone.
    KitSource kitSource() const
    {
        return [slot = m_slot] { return slot->get(); };
    }
    const std::shared_ptr<KitSlot>& slot() const { return m_slot; }
    QVNAccessModel& access() { return m_access; }
    QVNCaptureState& capture() { return m_capture; }
    QVNUIState& ui() { return m_ui; }
    QVNLiveLinkController& liveLink() { return m_liveLink; }

private:
    std::shared_ptr<KitSlot> m_slot = std::make_shared<KitSlot>();
    QVNAccessModel m_access;
    QVNCaptureState m_capture;
    QVNUIState m_ui;
    QVNLiveLinkController m_liveLink;
};

} // namespace tavrin::quillon
