#pragma once

// The feedback and session-end dialogs as sheets over a host window: in a beta build a dialog
// that closes when its view asks; in a store build nothing is shown and no dialog is made. The
// view inside is the dialog's one child of its type, for the overlay's thank-you notice.
// GUI thread only.

#include "QuillonKit/QVNChannel.h"
#include "QuillonKit/Reports/FeedbackViewCalls.h"

class QDialog;
class QWidget;

namespace tavrin::quillon {

struct QVNFeedbackSheet {
    static QDialog* presentGeneralFeedback(QWidget* host, QVNChannel channel, FeedbackViewCalls calls);
    static QDialog* presentSessionEnd(QWidget* host, QVNChannel channel, FeedbackViewCalls calls);
};

} // namespace tavrin::quillon
