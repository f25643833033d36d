#pragma once

// A tester's note to the service side of the live link: the texts around it and its sending.
// The note goes with the draft's snapshot and screenshot, taken before the sheet opened.

#include "QuillonKit/Live/QVNLiveNoteDraft.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace tavrin::quillon {

class QuillonKit;

struct QVNLiveNote {
    static QString captureFailedText();
    // Posts `text` as typed through `kit` (absent: the kit has not started) and answers the
    // notice to show: sent, or why not. A failure is also written to the kit's debug log.
    // GUI thread.
    static QCoro::Task<QString> send(std::shared_ptr<QuillonKit> kit, QString text, QVNLiveNoteDraft draft);
};

} // namespace tavrin::quillon
