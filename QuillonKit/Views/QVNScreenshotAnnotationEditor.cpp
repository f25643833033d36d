/*
 * Shows a screenshot under a drawing canvas and, on confirmation, paints the collected strokes
 * into a copy of the picture. The canvas owns the strokes in its own coordinates, while the editor
 * keeps the original PNG bytes. Fitting and painting are static functions that depend on their
 * arguments alone, so the mapping from canvas to picture can be used without a widget.
 */
#include "QuillonKit/Views/QVNScreenshotAnnotationEditor.h"

#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Views/KitLook.h"
#include "QuillonKit/Views/QVNAnnotationCanvas.h"
#include "QuillonKit/Views/Screenshot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin::quillon {

QVNScreenshotAnnotationEditor::QVNScreenshotAnnotationEditor(QByteArray screenshotPNG, QWidget* parent)
    : QWidget(parent), m_screenshotPNG(std::move(screenshotPNG))
{
    setObjectName(QStringLiteral("qvn_annotation_editor"));
    setMinimumSize(380, 380);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    QLabel* title = kitLook::label(kitLook::TextStyle::headline, this);
    title->setText(QVNL10n::text(u"Circle what's wrong", u"Kreise ein, was nicht stimmt"));
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    m_canvas = new QVNAnnotationCanvas(QImage::fromData(m_screenshotPNG), this);
    column->addWidget(m_canvas, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_undo = new QPushButton(QVNL10n::text(u"Undo", u"Rückgängig"), this);
    m_undo->setObjectName(QStringLiteral("qvn_annotation_undo"));
    m_undo->setEnabled(false);
    auto* cancel = new QPushButton(QVNL10n::text(u"Cancel", u"Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("qvn_annotation_cancel"));
    auto* use = new QPushButton(QVNL10n::text(u"Use screenshot", u"Screenshot verwenden"), this);
    use->setObjectName(QStringLiteral("qvn_annotation_use"));
    use->setDefault(true);
    buttons->addWidget(m_undo);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(use);
    column->addLayout(buttons);
    kitLook::pressOnReturn(this, use);

    connect(m_undo, &QPushButton::clicked, m_canvas, &QVNAnnotationCanvas::undo);
    // Undo follows the canvas's stroke list, so it goes grey again when the last stroke has been
    // taken back.
    connect(m_canvas, &QVNAnnotationCanvas::strokesChanged, this,
            [this] { m_undo->setEnabled(!m_canvas->strokes().empty()); });
    connect(cancel, &QPushButton::clicked, this, &QVNScreenshotAnnotationEditor::cancelled);
    connect(use, &QPushButton::clicked, this, [this] { Q_EMIT done(composited()); });
}

QByteArray QVNScreenshotAnnotationEditor::composited() const
{
    return composite(m_screenshotPNG, m_canvas->strokes(), m_canvas->displaySize());
}

// Takes the smaller of the two ratios so that the whole image fits, then halves the leftover space
// on each axis. An 800x400 image in a 400x300 area has ratios 0.5 and 0.75, so the factor is 0.5,
// the image covers 400x200 and the offset is (0, 50).
QVNScreenshotAnnotationEditor::Placement QVNScreenshotAnnotationEditor::fittedScale(QSizeF displaySize,
                                                                                    QSizeF imageSize)
{
    // Written as a negated "all positive" test so that a NaN size is refused as well; it also
    // keeps the divisions below away from zero.
    if (!(displaySize.width() > 0 && displaySize.height() > 0 && imageSize.width() > 0 && imageSize.height() > 0))
        return {};
    const double factor = std::min(displaySize.width() / imageSize.width(), displaySize.height() / imageSize.height());
    return {factor,
            QPointF((displaySize.width() - imageSize.width() * factor) * 0.5,
                    (displaySize.height() - imageSize.height() * factor) * 0.5)};
}

QByteArray QVNScreenshotAnnotationEditor::composite(const QByteArray& png,
                                                    const std::vector<std::vector<QPointF>>& strokes,
                                                    QSizeF displaySize)
{
    if (strokes.empty())
        return png;
    QImage picture = QImage::fromData(png);
    if (picture.isNull())
        return png;
    // QPainter cannot draw on indexed images, which a palette PNG may decode to, and red needs a
    // format with colour.
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    // The painter works in device-independent units, so the pixel size is divided by the device
    // pixel ratio.
    const QSizeF size = QSizeF(picture.size()) / picture.devicePixelRatio();
    const Placement placement = fittedScale(displaySize, size);
    // The painter lives in this block so that it has finished with the picture before the encoding
    // below.
    if (placement.factor > 0) {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // Dividing by the factor undoes the shrinking on screen: at 0.5 the pen is 6 units wide in
        // the picture, which looks like 3 in the drawing area.
        painter.setPen(QPen(QColor(255, 0, 0), 3.0 / placement.factor, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const std::vector<QPointF>& stroke : strokes) {
            // A single point makes no line.
            if (stroke.size() < 2)
                continue;
            std::vector<QPointF> mapped;
            mapped.reserve(stroke.size());
            // Reverses the fit: with factor 0.5 and offset (0, 50), the area point (200, 150)
            // becomes (400, 200), the middle of an 800x400 picture.
            for (const QPointF& point : stroke)
                mapped.push_back((point - placement.offset) / placement.factor);
            painter.drawPolyline(mapped.data(), int(mapped.size()));
        }
    }
    return Screenshot::encodePNG(picture).value_or(png);
}

} // namespace tavrin::quillon
