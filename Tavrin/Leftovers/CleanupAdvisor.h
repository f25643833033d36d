#pragma once

// The pure side of asking the AI model which of a retired project's cleanable attachments can
// go: the item listing that goes into the prompt (secret-looking text masked before it leaves the
// machine), the fixed prompt texts, reading the model's JSON answer, and how advice moves ticks.
// The advice only ever moves ticks; it never cleans anything itself.

#include "Tavrin/Leftovers/ProjectAttachments.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace tavrin::CleanupAdvisor {

// The words stay as the model gives them: "weg" (can go), "behalten" (keep), "offen" (unsure).
enum class Advice { weg, behalten, offen };
QString toString(Advice advice);
// Exactly one of the three words, case-sensitive.
std::optional<Advice> fromString(const QString& text);

struct Line {
    Advice advice = Advice::offen;
    // The model's reason, at most 140 characters.
    QString why;
    bool operator==(const Line&) const = default;
};

struct Payload {
    // The item listing, lines joined with a line feed.
    QString text;
    // "p1", "p2", … to the item ids, in listing order.
    QHash<QString, QString> ids;
};

// The project line, the last-commit line when given, then one line per cleanable item.
Payload payload(const ProjectAttachments::Package& package, const std::optional<QString>& lastCommit);
// The shared secret mask (common/SecretMask.h), and stricter, since the listing holds names and
// paths: the user and password of a URL become "***"; token-like runs become six bullets.
QString mask(const QString& text);
// The prompt: the fixed head, the listing and the fixed tail.
QString prompt(const QString& listing);
// The advice by item id; whatever cannot be used is left out. Someone else's project is never
// advised to go: "weg" reads as "offen".
QHash<QString, Line> parse(const QString& answer, const QHash<QString, QString>& ids, bool foreign);
// "weg" ticks an item, "behalten" unticks it, "offen" leaves it as it is.
QSet<QString> apply(const QHash<QString, Line>& advice, const QSet<QString>& ticked);

} // namespace tavrin::CleanupAdvisor
