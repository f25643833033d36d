#pragma once

// The records with which a live action answers: {"ok": true, "matched": ...}, where the matched
// record says what was acted on and how ("via"). Coordinates are content coordinates.

#include "QuillonKit/Live/QVNTextMatch.h"

#include <QJsonObject>
#include <QPointF>

#include <optional>

namespace tavrin::quillon::liveMatched {

// {"text", "tag", "x", "y" (the frame's left and top edge, rounded), "via"}.
QJsonObject element(const QVNMatchable& candidate, const QString& via);
// {"x", "y" (truncated), "via"}, and "text" when a hint label is given.
QJsonObject point(QPointF at, const QString& via, const std::optional<QString>& text = std::nullopt);
// {"ok": true, "matched": matched}.
QJsonObject result(const QJsonObject& matched);
// The point as the hint shows it: "X, Y", each truncated toward zero.
QString pointLabel(QPointF at);

} // namespace tavrin::quillon::liveMatched
