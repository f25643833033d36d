#pragma once

// The live actions' input: tap an element named by its text or a point, type into a text field,
// scroll, go back. Each finds its target, applies the safety rules, shows the hint and acts the
// way a user's input would: the element's own action first (a button's click(), focusing a
// field, the accessibility press), else a synthetic click sent to the widget under the point.
// Answers the result record; refuses with QVNLiveActionError. GUI thread.

#include "QuillonKit/Views/Live/QVNLiveCandidates.h"
#include "QuillonKit/Views/Live/QVNLiveHost.h"

#include <qcoro/qcorotask.h>

#include <QJsonObject>
#include <QPointF>

#include <optional>

namespace tavrin::quillon::liveInput {

QCoro::Task<QJsonObject> tapText(QVNLiveHost host, QString wanted);
QCoro::Task<QJsonObject> tapRecognised(QVNLiveHost host, QString wanted, QString notFound);
QJsonObject tapPoint(const QVNLiveHost& host, QPointF point, const std::optional<QString>& label);
QJsonObject type(const QVNLiveHost& host, const QString& text, const std::optional<QString>& fieldLabel, bool submit);
QJsonObject scroll(const QVNLiveHost& host, const QString& direction);
QJsonObject back(const QVNLiveHost& host);

// How the element was pressed ("focus", "control", "accessibility"), or none.
std::optional<QString> press(QAccessibleInterface* node, QWidget* window);
// A left click at `point` (window coordinates) sent to the widget under it.
void click(QPointF point, QWidget* window);
// Replaces the field's text with `text`, as typing over a selection would.
void enter(const QString& text, QLineEdit* field, QWidget* window);

} // namespace tavrin::quillon::liveInput
