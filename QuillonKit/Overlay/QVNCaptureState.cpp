/*
 * Signals only a real change of the flag, so repeated calls stay silent.
 */
#include "QuillonKit/Overlay/QVNCaptureState.h"

namespace tavrin::quillon {

void QVNCaptureState::setHidesChrome(bool hides)
{
    if (hides == m_hidesChrome)
        return;
    m_hidesChrome = hides;
    Q_EMIT hidesChromeChanged(hides);
}

} // namespace tavrin::quillon
