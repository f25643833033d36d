#pragma once

// What the actions part of the mail slice holds: the action under way, the last one with its
// undo, its problem and the action log's newest entries.

#include "MailKit/MailActionEntry.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavrin {

struct MailActionState {
    // The last done or trash action, offered for undo; `title` is the caller's label of it.
    struct LastAction {
        QList<mail::MailActionEntry> entries;
        QString title;

        bool operator==(const LastAction&) const = default;
    };

    std::optional<QString> acting; // the mail or log entry an action or undo works on
    std::optional<LastAction> lastAction;
    std::optional<QString> actionProblem;
    QList<mail::MailActionEntry> actions; // the log's 50 newest entries (demo ones when seeded)
};

} // namespace tavrin
