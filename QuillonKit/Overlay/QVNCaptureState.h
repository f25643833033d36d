#pragma once

// Whether the kit's floating views keep out of sight right now, so that a capture of the host
// window shows the host alone. Whoever captures raises it around the capture; every view that
// floats over the host observes it. One object on the GUI thread.

#include <QObject>

namespace tavrin::quillon {

class QVNCaptureState final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QVNCaptureState)

public:
    // Made on first use. GUI thread only.
    static QVNCaptureState& shared();

    bool hidesChrome() const { return m_hidesChrome; }
    void setHidesChrome(bool hides);

Q_SIGNALS:
    void hidesChromeChanged(bool hides);

private:
    QVNCaptureState() = default;
    bool m_hidesChrome = false;
};

} // namespace tavrin::quillon
