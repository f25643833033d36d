/*
 * Both calls run the same steps: check the channel, build the view around the moved calls, wrap it
 * in a sheet over the host, tie its close request to accept, then open it. open() returns at once,
 * so the caller holds the dialog while the tester is still typing.
 */
#include "QuillonKit/Views/QVNFeedbackSheet.h"

#include "QuillonKit/Views/KitLook.h"
#include "QuillonKit/Views/QVNGeneralFeedbackDialog.h"
#include "QuillonKit/Views/QVNSessionEndDialog.h"

#include <QDialog>

namespace tavrin::quillon {

QDialog* QVNFeedbackSheet::presentGeneralFeedback(QWidget* host, QVNChannel channel, FeedbackViewCalls calls)
{
    // Any other channel leaves here before a widget exists, so callers must expect null.
    if (channel != QVNChannel::beta)
        return nullptr;
    auto* view = new QVNGeneralFeedbackDialog(std::move(calls));
    QDialog* dialog = kitLook::sheet(host, view, "qvn_general_feedback_sheet");
    QObject::connect(view, &QVNGeneralFeedbackDialog::closeRequested, dialog, &QDialog::accept);
    dialog->open();
    return dialog;
}

QDialog* QVNFeedbackSheet::presentSessionEnd(QWidget* host, QVNChannel channel, FeedbackViewCalls calls)
{
    if (channel != QVNChannel::beta)
        return nullptr;
    auto* view = new QVNSessionEndDialog(std::move(calls));
    QDialog* dialog = kitLook::sheet(host, view, "qvn_session_end_sheet");
    QObject::connect(view, &QVNSessionEndDialog::closeRequested, dialog, &QDialog::accept);
    dialog->open();
    return dialog;
}

} // namespace tavrin::quillon
