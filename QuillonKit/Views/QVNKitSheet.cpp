#include "QuillonKit/Views/QVNKitSheet.h"

#include "QuillonKit/Views/QVNOnboardingView.h"
#include "QuillonKit/Views/QVNVerificationView.h"

#include <QDialog>
#include <QVBoxLayout>

namespace tavrin::quillon {

namespace {

QDialog* sheetFor(QWidget* host, QWidget* view, const char* name)
{
    auto* dialog = new QDialog(host);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    view->setParent(dialog);
    layout->addWidget(view);
    return dialog;
}

} // namespace

QDialog* QVNKitSheet::presentVerification(QWidget* host, QVNChannel channel, KitViewCalls calls)
{
    if (channel != QVNChannel::beta)
        return nullptr;
    auto* view = new QVNVerificationView(std::move(calls));
    QDialog* dialog = sheetFor(host, view, "qvn_verification_sheet");
    QObject::connect(view, &QVNVerificationView::closed, dialog, &QDialog::accept);
    dialog->open();
    return dialog;
}

QDialog* QVNKitSheet::presentOnboarding(QWidget* host, QVNChannel channel, KitViewCalls calls)
{
    if (channel != QVNChannel::beta)
        return nullptr;
    auto* view = new QVNOnboardingView(std::move(calls));
    QDialog* dialog = sheetFor(host, view, "qvn_onboarding_sheet");
    QObject::connect(view, &QVNOnboardingView::finished, dialog, &QDialog::accept);
    dialog->open();
    return dialog;
}

} // namespace tavrin::quillon
