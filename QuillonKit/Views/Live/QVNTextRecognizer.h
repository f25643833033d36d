#pragma once

// A text recogniser for screenshots of the host window: German and English lines with their
// boxes, or none when the engine failed. Called on a pool thread, one recognition at a time; it
// returns early, with what it has or nothing, once `stop` is requested.

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>
#include <stop_token>

namespace tavrin::quillon {

struct QVNRecognisedLine {
    QString text;
    QRectF box; // fractions of the image's width and height, origin at its top-left corner
};

class QVNTextRecognizer {
public:
    virtual ~QVNTextRecognizer() = default;
    virtual std::optional<QList<QVNRecognisedLine>> recognize(const QImage& image, const std::stop_token& stop) = 0;
};

} // namespace tavrin::quillon
