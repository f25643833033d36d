#pragma once

// The one mark a remote hand reads (the testing service's live link, which may look and tap):
// a control marked a consent (a switch that grants access or sends data somewhere: the notes
// vault write-back, the AI advisor's access, the display push, start at login) or a secret (a
// field holding a password, key, token or private address, also when shown in the clear) is out
// of its reach, with everything inside it. The screen reader reads no value of a secret field.

#include <QString>

class QObject;

namespace tavrin::liveReach {

enum class Mark { none, consent, secret };

void markConsent(QObject* control);
void markSecret(QObject* field);

// The object's own mark; none when it carries none.
Mark markOf(const QObject* object);

} // namespace tavrin::liveReach
