#pragma once

// The elements a live action can aim at: the window's accessibility tree (the usual source) with
// the widgets set on an item view's rows, which the tree does not name, its editable text fields
// (for typing) and text recognition on a screenshot (when the tree has no match). Read fresh for
// every action step; GUI thread.

#include "QuillonKit/Live/QVNTextMatch.h"
#include "QuillonKit/Views/Live/QVNLiveHost.h"

#include <qcoro/qcorotask.h>

#include <QAccessible>
#include <QLineEdit>
#include <QList>
#include <QRectF>

#include <chrono>

namespace tavrin::quillon {

struct QVNLiveCandidate {
    // The element's accessibility id; 0 for recognised text, which stands for no element.
    QAccessible::Id element = 0;
    // Matched by the text it shows only: its name, placeholder and value, never a tool tip.
    QVNMatchable match;
    // Every name it goes by (tool tip, description, object name too), for the deny words.
    QStringList allNames;

    // The element's interface, when it still exists.
    QAccessibleInterface* node() const;
    QJsonObject matched(const QString& via) const;
};

struct QVNLiveCandidates {
    QList<QVNLiveCandidate> items;
    // Frames of the kit's own elements, which are never entered.
    QList<QRectF> own;
    // The walk stopped at its depth or item cap somewhere: an element may be missing.
    bool capped = false;

    QList<QVNMatchable> matchables() const;
};

namespace liveCandidates {

constexpr int itemLimit = 600;
// A tap by text that falls back to text recognition still answers within two seconds: the
// recognition gets what is left after the screenshot, and past it answers nothing.
constexpr std::chrono::milliseconds recognitionLimit{1200};

QVNLiveCandidates inWindow(QWidget* window);
// The editable line edits below `content`, in walk order, past hidden and own widgets and past
// those out of reach (marked, or in password mode), which go to `barred` when it is given.
QList<QLineEdit*> textFields(QWidget* content, QList<QLineEdit*>* barred = nullptr);
QVNLiveCandidate fieldCandidate(QLineEdit* field, const QWidget* window);
// Recognised lines of a screenshot taken now; none while the application is hidden.
QCoro::Task<QList<QVNLiveCandidate>> recognised(QVNLiveHost host);
// Throws the out-of-reach refusal for a candidate not marked as only showing (its area's when it
// lies in one), else the safety-block refusal of the first of its names that matches.
void checkAllowed(const QVNLiveCandidate& candidate);

} // namespace liveCandidates

} // namespace tavrin::quillon
