#pragma once

// The one mark a remote hand reads (the testing service's live link, which may look and tap).
// Reach is decided by area: a widget marked out of reach is so with everything inside it, so a
// pane or a control group is marked where it is made, once, and the buttons beside a secret
// field are out of reach with the field. What is out of reach: the settings as a whole; what
// holds, stores or removes a secret (a password, key, token or private address, also when shown
// in the clear); what changes an address data is sent to; what grants a consent; what sends data
// or commits a change at once (a decision written into a project's record). The screen reader reads no value of a
// secret field. The nearest mark on a widget's way up is the one that answers.

#include <QString>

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

} // namespace tavrin::liveReach
