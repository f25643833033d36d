#pragma once

// Keeps the kit's floating views hidden while it lives, for a capture or a synthetic click on the
// host window. One made while they are already hidden leaves them to whoever hid them; one without
// a capture state hides nothing. GUI thread.

#include "QuillonKit/Overlay/QVNCaptureState.h"

namespace tavrin::quillon {

class QVNChromeHidden final {
public:
    explicit QVNChromeHidden(QVNCaptureState* state) : m_state(state), m_raised(state && !state->hidesChrome())
    {
        if (m_raised)
            m_state->setHidesChrome(true);
    }
    ~QVNChromeHidden()
    {
        if (m_raised)
            m_state->setHidesChrome(false);
    }
    QVNChromeHidden(const QVNChromeHidden&) = delete;
    QVNChromeHidden& operator=(const QVNChromeHidden&) = delete;

private:
    QVNCaptureState* m_state;
    bool m_raised;
};

} // namespace tavrin::quillon
