#pragma once

// Keeps the kit's floating views hidden while it lives, for a capture or a synthetic click on the
// host window. One made while they are already hidden leaves them to whoever hid them. GUI thread.

#include "QuillonKit/Overlay/QVNCaptureState.h"

namespace tavrin::quillon {

class QVNChromeHidden final {
public:
    QVNChromeHidden() : m_raised(!QVNCaptureState::shared().hidesChrome())
    {
        if (m_raised)
            QVNCaptureState::shared().setHidesChrome(true);
    }
    ~QVNChromeHidden()
    {
        if (m_raised)
            QVNCaptureState::shared().setHidesChrome(false);
    }
    QVNChromeHidden(const QVNChromeHidden&) = delete;
    QVNChromeHidden& operator=(const QVNChromeHidden&) = delete;

private:
    bool m_raised;
};

} // namespace tavrin::quillon
