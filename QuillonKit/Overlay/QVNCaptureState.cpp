#include "QuillonKit/Overlay/QVNCaptureState.h"

#include <QCoreApplication>
#include <QThread>

namespace tavrin::quillon {

QVNCaptureState& QVNCaptureState::shared()
{
    static QVNCaptureState* state = new QVNCaptureState;
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
    return *state;
}

void QVNCaptureState::setHidesChrome(bool hides)
{
    if (hides == m_hidesChrome)
        return;
    m_hidesChrome = hides;
    Q_EMIT hidesChromeChanged(hides);
}

} // namespace tavrin::quillon
