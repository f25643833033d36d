#pragma once

// The host window as a person reads it: every visible control and text with its kind, text and
// place, from Qt's accessibility tree, completed by text recognition on a screenshot, without the
// kit's own interface and with password fields masked. GUI thread.

#include "QuillonKit/Live/QVNScreenItem.h"
#include "QuillonKit/Views/Live/QVNTextRecognizer.h"

#include <qcoro/qcorotask.h>

#include <QJsonArray>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace tavrin::quillon::screenReader {

// The walk's caps: levels below the window, and items collected.
constexpr int itemLimit = 400;

// The items of the accessibility walk of `window`, in walk order; empty without a window.
QList<QVNScreenItem> rawItems(QWidget* window);

// The snapshot's "texts": the walk's items and, when a screenshot is given and a recogniser is
// set, the recognised lines the walk missed; at most `limit`, in reading order.
QCoro::Task<QJsonArray> readScreen(QPointer<QWidget> window, std::optional<QByteArray> png, int limit,
                                   std::shared_ptr<QVNTextRecognizer> recognizer);

} // namespace tavrin::quillon::screenReader
