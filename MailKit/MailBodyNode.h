#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tavrin::mail {

// One part of a message's body structure; shared and never changed once the parser built it.
struct MailBodyNode {
    QString type; // "text/plain", "multipart/mixed", … lower case
    std::optional<QString> disposition; // "attachment", "inline", … lower case
    QList<std::shared_ptr<const MailBodyNode>> childNodes;
};

using MailBodyNodePtr = std::shared_ptr<const MailBodyNode>;

} // namespace tavrin::mail
