#pragma once

// The one mark a remote hand reads (the testing service's live link, which may look and tap).
// Reach is decided by area: a widget marked out of reach is so with everything inside it, so a
// pane or a control group is marked where it is made, once, and the buttons beside a secret
// field are out of reach with the field. What is out of reach: the settings as a whole; what
// holds, stores or removes a secret (a password, key, token or private address, also when shown
// in the clear); what changes an address data is sent to; what grants a consent; what sends data
// or commits a change at once (a decision written into a project's record). The screen reader reads no value of a
// secret field. The nearest mark on a widget's way up is the one that answers.

#include <QMetaType>
#include <QPoint>
#include <QString>

#include <functional>

class QObject;

namespace tavrin::liveReach {

enum class Mark { none, consent, secret, address, sends, settings };

void mark(QObject* area, Mark why);
void markConsent(QObject* control);
void markSecret(QObject* field);

// The object's own mark; none when it carries none.
Mark markOf(const QObject* object);

// A widget whose press goes on to another control (the label set beside a switch, which flips
// it) is as far out of reach as that control, wherever the two stand.
void pressesOn(QObject* source, QObject* target);
// The control a press on `source` goes on to, while it lives; null for none.
QObject* pressTarget(const QObject* source);

// What the live link answers for an action on something under `mark`; empty for none.
QString refusalText(Mark mark);

// The other side of the rule: a control whose whole effect is to change what the window shows
// (a page, a list's row, a tab, a fold, a back, a filter that stays in the window). A remote hand
// presses only such a control, and types only into such a field; the mark is the control's own
// and does not pass to what it holds, so a button made inside a marked row is out of reach. Nor
// does it pass to a derived class: a mark set while a base class is built (in its constructor) is
// that class's, and an object of a derived class answers none until it is marked as what it is.
void markShows(QObject* control);
bool showsOnly(const QObject* object);
// A control marked so that also paints parts that act (a list's row buttons) says where they
// stand: a press at a point (the control's own coordinates) where `acts` holds is out of reach.
using ActingParts = std::function<bool(QPoint)>;
void markShows(QObject* control, ActingParts acts);
// Whether a press at `local` lands on such a part; false for a control that paints none.
bool actsAt(const QObject* control, QPoint local);
// What the live link answers for a press on anything not marked so and in no area.
QString notShowingText();
// A control marked so whose press leaves the page shown for the one before it ("‹ All Places",
// "Back to Mail"): the remote hand's back presses it, whatever its caption. The control's own, as
// the mark above.
void markBack(QObject* control);
bool isBack(const QObject* object);

} // namespace tavrin::liveReach

Q_DECLARE_METATYPE(tavrin::liveReach::ActingParts)
