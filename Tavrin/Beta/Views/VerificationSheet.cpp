/*
 * Wraps the kit's verification view in a dialog modal to the host's window, and ties the view's
 * closed signal to the caller's callback and the end of the dialog.
 */
#include "Tavrin/Beta/Views/VerificationSheet.h"

#include "QuillonKit/Views/QVNVerificationView.h"

#include <QDialog>
#include <QVBoxLayout>

namespace tavrin::verificationSheet {

QDialog* present(QWidget* host, quillon::QVNKitContext& context, std::function<void(quillon::QVNAccess)> onClose)
{
    auto* sheet = new QDialog(host ? host->window() : nullptr);
    sheet->setObjectName(QStringLiteral("beta.verification"));
    sheet->setWindowTitle(QStringLiteral("Become a Beta Tester"));
    sheet->setWindowModality(Qt::WindowModal);
    // The dialog deletes itself once closed, so the returned pointer is valid only until then.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new quillon::QVNVerificationView(quillon::KitViewCalls::live(context));
    layout->addWidget(view);
    QObject::connect(view, &quillon::QVNVerificationView::closed, sheet,
                     [sheet, onClose = std::move(onClose)](quillon::QVNAccess access) {
                         // onClose must hold a function, as calling an empty one throws.
                         onClose(access);
                         sheet->accept();
                     });
    sheet->show();
    return sheet;
}

} // namespace tavrin::verificationSheet
