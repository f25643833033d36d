/*
 * Each call builds a view, wraps it in a sheet, ties the view's end signal to accept and opens the
 * dialog without blocking. Outside the beta channel both return null before building anything.
 */
#include "QuillonKit/Views/QVNKitSheet.h"

#include "QuillonKit/Views/KitLook.h"
#include "QuillonKit/Views/QVNOnboardingView.h"
#include "QuillonKit/Views/QVNVerificationView.h"

#include <QDialog>

namespace tavrin::quillon {

QDialog* QVNKitSheet::presentVerification(QWidget* host, QVNChannel channel, KitViewCalls calls)
{
    if (channel != QVNChannel::beta)
        return nullptr;
    auto* view = new QVNVerificationView(std::move(calls));
    QDialog* dialog = kitLook::sheet(host, view, "qvn_verification_sheet");
    QObject::connect(view, &QVNVerificationView::closed, dialog, &QDialog::accept);
    dialog->open();
    return dialog;
}

QDialog* QVNKitSheet::presentOnboarding(QWidget* host, QVNChannel channel, KitViewCalls calls)
{
    if (channel != QVNChannel::beta)
        return nullptr;
    auto* view = new QVNOnboardingView(std::move(calls));
    QDialog* dialog = kitLook::sheet(host, view, "qvn_onboarding_sheet");
    // accept takes no argument, so the signal's bool is dropped: the dialog result is Accepted
    // whether or not the tester signed in.
    QObject::connect(view, &QVNOnboardingView::finished, dialog, &QDialog::accept);
    dialog->open();
    return dialog;
}

} // namespace tavrin::quillon
