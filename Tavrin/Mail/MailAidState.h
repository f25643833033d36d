#pragma once

// What the aids part of the mail slice holds, each by mail id: the local incident check's
// findings, the AI's looks at proposed to-dos, and the check sections and reply texts waiting
// for their note or draft.

#include "Tavrin/Mail/MailTodoCheck.h"
#include "Tavrin/Mail/SecretFinding.h"

#include <QMap>
#include <QString>

namespace tavrin {

struct MailAidState {
    QMap<QString, SecretFinding> secretFindings; // what the local incident check found
    QMap<QString, MailTodoCheck> todoChecks; // the AI's look at a proposed to-do
    QMap<QString, QString> pendingCheck; // the check section waiting for its note
    QMap<QString, QString> pendingDraft; // a reply's text not yet saved to Drafts
};

} // namespace tavrin
