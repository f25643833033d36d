#pragma once

// The idea as the user prepares it for the idea service: the public profile, tags and stage,
// the cover picture's scene and description, the feed pitch and the "looking for" request.
// The AI writes a first version as JSON; `issues` holds a send back; `toolArguments` is what
// the service's create and update tools take.

#include "Tavrin/Ideas/MirevoPitch.h"
#include "Tavrin/Ideas/MirevoRequest.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

struct MirevoDraft {
    enum class Language { german, english };

    QString title;
    QString summary;
    QString problem;
    QString targetUser;
    QString solution;
    QString value;
    QStringList tags;
    QString stage = QStringLiteral("prototype");
    QString imagePrompt;
    QString imageAlt;
    MirevoPitch pitch;
    MirevoRequest request;

    static const QStringList& stages();
    static QString languageName(Language language);

    // Lenient, for an AI's answer: wrong types read as empty; none only when `json` is no object.
    static std::optional<MirevoDraft> fromJson(const QJsonValue& json);
    QJsonObject toJson() const;

    // The limit problems as the user reads them, in a fixed order; empty: the draft may go.
    QStringList issues() const;
    // Trimmed, lowercased, at most 50 characters each, empty ones dropped, the first five.
    static QStringList cleanTags(const QStringList& tags);
    // The arguments of "create_idea" and "update_idea".
    QJsonObject toolArguments(const QString& link, bool hasPicture, bool forUpdate, bool sendRequest,
                              bool removeEmptyRequest) const;
    static QStringList publicFields(bool hasLink, bool hasPicture, bool hasRequest);

    bool operator==(const MirevoDraft&) const = default;
};

} // namespace tavrin
