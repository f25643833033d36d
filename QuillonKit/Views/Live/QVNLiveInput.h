#pragma once

// The live actions' input: tap an element named by its text or a point, type into a text field,
// scroll, go back. Each finds its target, applies the safety rules, shows the hint and acts the
// way a user's input would: the element's own action first (a button's click(), focusing a
// field, the accessibility press), else a synthetic click sent to the widget under the point.
// A tap by text presses only an element that carries the whole text, never one whose name is a
// part of it (a heading); a point outside the window is refused. Answers the result record;
// refuses with QVNLiveActionError. GUI thread.

#include "QuillonKit/Views/Live/QVNLiveCandidates.h"
#include "QuillonKit/Views/Live/QVNLiveHost.h"

#include <qcoro/qcorotask.h>

#include <QJsonObject>
#include <QPointF>

#include <functional>
#include <optional>

namespace tavrin::quillon::liveInput {

// Presses, clicks and submits run from the event loop after the checks (QVNPressRelay): one
// that opens a menu or a modal dialog is answered while it stands open.
QCoro::Task<QJsonObject> tapText(QVNLiveHost host, QString wanted);
QCoro::Task<QJsonObject> tapRecognised(QVNLiveHost host, QString wanted, QString notFound);
QCoro::Task<QJsonObject> tapPoint(QVNLiveHost host, QPointF point, std::optional<QString> label);
QCoro::Task<QJsonObject> type(QVNLiveHost host, QString text, std::optional<QString> fieldLabel, bool submit);
QJsonObject scroll(const QVNLiveHost& host, const QString& direction);
QCoro::Task<QJsonObject> back(QVNLiveHost host);

// How an element is pressed ("focus", "control", "accessibility") and the pressing of it.
struct Press {
    QString via;
    std::function<void()> make;
};
// None when the element takes no press of its own.
std::optional<Press> pressOf(QAccessibleInterface* node, QWidget* window);
// A left click at `point` (window coordinates) sent to the widget under it.
void click(QPointF point, QWidget* window);
// Replaces the field's text with `text`, as typing over a selection would.
void enter(const QString& text, QLineEdit* field, QWidget* window);

} // namespace tavrin::quillon::liveInput
