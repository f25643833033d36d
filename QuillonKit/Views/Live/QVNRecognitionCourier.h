#pragma once

// Carries one text recognition's lines from the I/O pool back to the caller waiting for them:
// the job writes the lines, then has done() emitted on the caller's thread through its event
// queue. A late answer, after the caller gave up, finds nobody listening.

#include "QuillonKit/QVNScreenItem.h"

#include <QList>
#include <QObject>

namespace tavrin::quillon {

class QVNRecognitionCourier final : public QObject {
    Q_OBJECT

public:
    QList<QVNScreenItem> lines; // written before done() is emitted

Q_SIGNALS:
    void done();
};

} // namespace tavrin::quillon
