#include "QuillonKit/Views/QVNFeedbackSheet.h"

#include "QuillonKit/Views/KitLook.h"
#include "QuillonKit/Views/QVNGeneralFeedbackDialog.h"

#include <QDialog>

namespace tavrin::quillon {

QDialog* QVNFeedbackSheet::presentGeneralFeedback(QWidget* host, QVNChannel channel, FeedbackViewCalls calls)
{
    if (channel != QVNChannel::beta)
        return nullptr;
    auto* view = new QVNGeneralFeedbackDialog(std::move(calls));
    QDialog* dialog = kitLook::sheet(host, view, "qvn_general_feedback_sheet");
    QObject::connect(view, &QVNGeneralFeedbackDialog::closeRequested, dialog, &QDialog::accept);
    dialog->open();
    return dialog;
}

} // namespace tavrin::quillon
