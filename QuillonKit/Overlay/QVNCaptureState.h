#pragma once

// Whether the kit's floating views keep out of sight right now, so that a capture of the host
// window shows the host alone. Whoever captures raises it around the capture; every view that
// floats over the host observes it. One per kit context (QVNKitContext); GUI thread only.

#include <QObject>

namespace tavrin::quillon {

class QVNCaptureState final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QVNCaptureState)

public:
    QVNCaptureState() = default;

    bool hidesChrome() const { return m_hidesChrome; }
    void setHidesChrome(bool hides);

Q_SIGNALS:
    void hidesChromeChanged(bool hides);

private:
    bool m_hidesChrome = false;
};

} // namespace tavrin::quillon
