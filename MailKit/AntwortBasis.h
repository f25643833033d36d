#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::mail {

// What a reply to a mail needs; the reply draft takes its address, subject and ids from it.
struct AntwortBasis {
    QString an;
    QString betreff;
    std::optional<QString> inReplyTo;
    QStringList references;
    std::optional<QString> warnung; // shown before sending: the reply goes to another domain

    bool operator==(const AntwortBasis& other) const = default;
};

} // namespace tavrin::mail
