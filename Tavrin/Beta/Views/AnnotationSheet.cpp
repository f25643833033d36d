/*
 * Puts the kit's annotation editor into a dialog of its own and turns the editor's two signals
 * into the sheet's end, handing on the picture only when it is taken.
 */
#include "Tavrin/Beta/Views/AnnotationSheet.h"

#include "QuillonKit/Views/QVNScreenshotAnnotationEditor.h"

#include <QDialog>
#include <QVBoxLayout>

namespace tavrin::annotationSheet {

QDialog* present(QWidget* host, QByteArray screenshotPNG, std::function<void(QByteArray)> done)
{
    // Without a host the sheet has no parent and so no window to block.
    auto* sheet = new QDialog(host ? host->window() : nullptr);
    sheet->setObjectName(QStringLiteral("beta.annotation"));
    sheet->setWindowTitle(QStringLiteral("Mark the Problem"));
    sheet->setWindowModality(Qt::WindowModal);
    // The sheet deletes itself once closed, so the returned pointer must not be used after that.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->resize(720, 520);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* editor = new quillon::QVNScreenshotAnnotationEditor(std::move(screenshotPNG));
    layout->addWidget(editor);
    QObject::connect(editor, &quillon::QVNScreenshotAnnotationEditor::done, sheet,
                     [sheet, done = std::move(done)](const QByteArray& png) {
                         // Called before accept(), which closes the sheet and with it ends the
                         // editor that gave the picture.
                         done(png);
                         sheet->accept();
                     });
    QObject::connect(editor, &quillon::QVNScreenshotAnnotationEditor::cancelled, sheet, &QDialog::reject);
    sheet->show();
    return sheet;
}

} // namespace tavrin::annotationSheet
