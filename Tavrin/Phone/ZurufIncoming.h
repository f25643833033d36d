#pragma once

// One new callout record ("neu") as this computer takes it from the record store: a callout, a
// chat question or a spoken order from the phone or the watch.

#include "Tavrin/Chat/ChatTurn.h"
#include "portfolio-library/Callouts/Find.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace tavrin {

struct ZurufIncoming {
    // One earlier turn of a phone chat.
    using Turn = ChatTurn;

    QUuid id;
    QString text;
    std::optional<QString> type;
    std::optional<QString> projectPath;
    QString source = QStringLiteral("iphone");
    QDateTime capturedAt;
    std::optional<Find::Place> place;
    std::optional<QString> photoPath;
    std::optional<QString> link;
    std::optional<QString> audioPath;
    bool hasAudio = false; // also when the recording could not be copied
    QList<Turn> chatHistory;

    bool operator==(const ZurufIncoming&) const = default;

    // The turns of the "history" array of a request text, in order; a turn without a string
    // "q" or "a" is left out.
    static QList<Turn> history(const std::optional<QString>& requestText);
};

} // namespace tavrin
