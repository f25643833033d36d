#pragma once

// One target a callout's words may be routed to, normally a project: its name, the caller's
// identity of it and the nicknames it is known by. The callouts feature makes the list; the
// features that route words of their own (the chat, the mail) read it through the read model.

#include <QString>
#include <QStringList>

namespace tavrin {

struct CalloutCandidate {
    QString name;
    QString path; // the caller's identity of the target; never matched against the text
    QStringList aliases;

    bool operator==(const CalloutCandidate&) const = default;
};

} // namespace tavrin
