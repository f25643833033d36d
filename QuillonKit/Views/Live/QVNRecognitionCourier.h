#pragma once

// Carries one text recognition's lines from the recognition lane back to the caller waiting for
// them: the job writes the lines, then posts settle(true) to the caller's thread through the relay,
// a hand-over that orders the lines before the caller reads them; the caller's time limit settles
// it with false. Only the first settling emits done(): the waiting is a queued connection, and a
// second emission queued behind the first would be delivered after the waiter has gone.

#include "QuillonKit/Live/QVNScreenItem.h"
#include "common/CallTarget.h"

#include <QList>
#include <QObject>

namespace tavrin::quillon {

class QVNRecognitionCourier final : public QObject {
    Q_OBJECT

public:
    QList<QVNScreenItem> lines; // written before done() is posted
    CallTarget relay; // lives on the caller's thread, as the courier does

    // On the courier's thread.
    void settle(bool answered)
    {
        if (m_settled)
            return;
        m_settled = true;
        Q_EMIT done(answered);
    }

Q_SIGNALS:
    void done(bool answered);

private:
    bool m_settled = false;
};

} // namespace tavrin::quillon
