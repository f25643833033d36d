#pragma once

// Text recognition on a screenshot of the host window, for what the accessibility walk cannot
// see (drawn text, pictures of text). It runs on the I/O pool, one recognition at a time, and a
// recognition past its time limit is stopped and answers nothing, so a snapshot never waits
// longer than that for it.

#include "QuillonKit/Live/QVNScreenItem.h"
#include "QuillonKit/Views/Live/QVNTextRecognizer.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QList>
#include <QSizeF>

#include <chrono>
#include <memory>

namespace tavrin::quillon::screenOCR {

constexpr std::chrono::milliseconds timeLimit{6000};

// The recogniser of the process (Tesseract), made on first use.
std::shared_ptr<QVNTextRecognizer> systemRecognizer();

// The lines of the PNG `png` as "text" items in content coordinates of a window content of
// `size` points; empty for a zero size, bytes that are no image, a failed recognition or one
// past `limit` (which logs that it was skipped). Never throws.
QCoro::Task<QList<QVNScreenItem>> recognize(QByteArray png, QSizeF size, std::shared_ptr<QVNTextRecognizer> recognizer,
                                            std::chrono::milliseconds limit = timeLimit);

// Loads the recogniser with a throw-away recognition of a small white picture; returns at once.
void prewarm(std::shared_ptr<QVNTextRecognizer> recognizer);

// The recognised lines as items of a content of `size` points; lines that are empty once
// spaces and tabs are trimmed are left out.
QList<QVNScreenItem> itemsOf(const QList<QVNRecognisedLine>& lines, QSizeF size);

} // namespace tavrin::quillon::screenOCR
