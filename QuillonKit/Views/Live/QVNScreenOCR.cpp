/*
 * Turns a PNG into screen items on a serial lane and brings them back to the waiting caller
 * through a courier. The job and a timer race to settle that courier, and the first one decides
 * the answer. The job shares ownership of the courier and the recogniser, so it can finish after
 * the caller has given up. Warming up uses the same lane.
 */
#include "QuillonKit/Views/Live/QVNScreenOCR.h"

#include "QuillonKit/QVNLog.h"
#include "QuillonKit/Views/Live/QVNRecognitionCourier.h"
#include "QuillonKit/Views/Live/TesseractTextRecognizer.h"
#include "common/SerialLane.h"

#include <qcoro/qcorosignal.h>

#include <QImage>
#include <QTimer>

#include <stop_token>

namespace tavrin::quillon::screenOCR {

namespace {

SerialLane& recognitionLane()
{
    static SerialLane lane;
    return lane;
}

bool blankAfterTrim(const QString& text)
{
    // True for an empty text as well. Only spaces and tabs count, so a text holding a line break
    // is kept.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

// A failed recognition is tried once more; a second failure gives no lines.
QList<QVNRecognisedLine> recognizeWithRetry(QVNTextRecognizer& recognizer, const QImage& image,
                                            const std::stop_token& stop)
{
    if (auto lines = recognizer.recognize(image, stop))
        return *lines;
    // Once the caller has given up, a second try would only keep the lane busy.
    if (stop.stop_requested())
        return {};
    return recognizer.recognize(image, stop).value_or(QList<QVNRecognisedLine>());
}

} // namespace

std::shared_ptr<QVNTextRecognizer> systemRecognizer()
{
    static const std::shared_ptr<QVNTextRecognizer> recognizer = std::make_shared<TesseractTextRecognizer>();
    return recognizer;
}

QList<QVNScreenItem> itemsOf(const QList<QVNRecognisedLine>& lines, QSizeF size)
{
    QList<QVNScreenItem> items;
    for (const QVNRecognisedLine& line : lines) {
        if (blankAfterTrim(line.text))
            continue;
        // Boxes are fractions, so the screenshot's pixel density does not matter: x 0.25 and width
        // 0.5 in a content 800 wide give 200 and 400.
        items.append(QVNScreenItem{QStringLiteral("text"), line.text, line.box.x() * size.width(),
                                   line.box.y() * size.height(), line.box.width() * size.width(),
                                   line.box.height() * size.height(), QString(), false});
    }
    return items;
}

QCoro::Task<QList<QVNScreenItem>> recognize(QByteArray png, QSizeF size, std::shared_ptr<QVNTextRecognizer> recognizer,
                                            std::chrono::milliseconds limit)
{
    if (size.width() <= 0 || size.height() <= 0 || !recognizer)
        co_return QList<QVNScreenItem>{};
    // Deleted on its own thread once both the caller and the job are done with it.
    const std::shared_ptr<QVNRecognitionCourier> courier(new QVNRecognitionCourier,
                                                         [](QVNRecognitionCourier* gone) { gone->deleteLater(); });
    std::stop_source stop;
    recognitionLane().post([courier, png, size, recognizer, token = stop.get_token()] {
        const QImage image = QImage::fromData(png, "PNG");
        // A job that waited in the lane past its limit finds the stop requested here and skips the
        // engine; its later settling then has no effect.
        if (!image.isNull() && !token.stop_requested())
            courier->lines = itemsOf(recognizeWithRetry(*recognizer, image, token), size);
        // Emitted on the caller's thread, after it has started waiting: a signal emitted here could
        // come before the waiting begins and be lost.
        courier->relay.post([courier] { courier->settle(true); });
    });
    QVNRecognitionCourier* waitedOn = courier.get();
    // The limit runs from the posting, so time spent queued in the lane counts too. The courier is
    // the timer's context, so the timer cannot fire on a deleted courier.
    QTimer::singleShot(limit, waitedOn, [waitedOn] { waitedOn->settle(false); });
    const auto answered = co_await qCoro(waitedOn, &QVNRecognitionCourier::done);
    if (answered)
        co_return courier->lines;
    // The job may still be writing its lines at this point, so they are not read on this path.
    stop.request_stop();
    qvnlog::append(QStringLiteral("info"),
                   QStringLiteral("Screen text recognition took longer than %1 s, skipped")
                       .arg(std::chrono::duration<double>(limit).count()));
    co_return QList<QVNScreenItem>{};
}

void prewarm(std::shared_ptr<QVNTextRecognizer> recognizer)
{
    if (!recognizer)
        return;
    recognitionLane().post([recognizer] {
        // The picture needs a real size: the Tesseract recogniser returns before loading its
        // engine when the image is empty.
        QImage white(64, 32, QImage::Format_Grayscale8);
        white.fill(Qt::white);
        (void)recognizer->recognize(white, std::stop_token());
    });
}

} // namespace tavrin::quillon::screenOCR
