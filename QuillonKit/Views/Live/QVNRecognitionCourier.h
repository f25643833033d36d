#pragma once

// Carries one text recognition's lines from the recognition lane back to the caller waiting for
// them: the job writes the lines, then posts done() to the caller's thread through the relay, a
// hand-over that orders the lines before the caller reads them. A late answer, after the caller
// gave up, finds nobody listening.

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

Q_SIGNALS:
    void done();
};

} // namespace tavrin::quillon
