/*
 * Picks single facts out of loosely formed text: a draft out of an AI reply, the ask out of an
 * idea's text, the linked id out of front matter, and the public part of the owner's Markdown. The
 * functions share no state and work by line marks or braces, not with a full Markdown or YAML
 * parser.
 */
#include "Tavrin/Ideas/MirevoReading.h"

#include "common/Text.h"

#include <QJsonDocument>

namespace tavrin::MirevoReading {

namespace {

// Answers two questions, because withoutLocalSection() must tell a public heading, which ends a
// private section, from a line that is no heading. "### " does not count, as its third character
// is no space.
bool isPrivateHeading(const QString& line, bool* isHeading)
{
    *isHeading = line.startsWith(QLatin1String("## "));
    if (!*isHeading)
        return false;
    const QString heading = text::trimmedOf(line.mid(3), u" \t").toLower();
    return heading == QLatin1String("not yet public") || heading == QStringLiteral("noch nicht öffentlich");
}

} // namespace

std::optional<MirevoDraft> parse(const QString& answer)
{
    // Talk around the object is tolerated: 'Here it is: {"title":"A"} Done.' gives {"title":"A"}.
    // Braces in the talk itself get into the slice and make the parsing fail.
    const qsizetype first = answer.indexOf(u'{');
    const qsizetype last = answer.lastIndexOf(u'}');
    // An answer whose last "}" stands before its first "{" holds no object at all.
    if (first < 0 || last < 0 || last <= first)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(answer.mid(first, last - first + 1).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    std::optional<MirevoDraft> draft = MirevoDraft::fromJson(document.object());
    if (!draft || draft->title.isEmpty())
        return std::nullopt;
    return draft;
}

QString withoutLocalSection(const QString& markdown)
{
    QStringList kept;
    bool dropping = false;
    // The switch changes only at "## " lines, so deeper headings go with their private section,
    // and text before the first heading is kept.
    for (const QString& line : markdown.split(u'\n')) {
        bool heading = false;
        const bool privateHeading = isPrivateHeading(line, &heading);
        if (heading)
            dropping = privateHeading;
        if (!dropping)
            kept << line;
    }
    return kept.join(u'\n');
}

// A mark that appears twice keeps its last value. "**Gesuch:** PilotPartner: Try it" gives the
// role "Pilot Partner" and the task "Try it".
MirevoAsk existingAsk(const QString& ideaText)
{
    static const QString askMark = QStringLiteral("- ask: ");
    static const QString buttonMark = QStringLiteral("- ask_button: ");
    static const QString requestMark = QStringLiteral("**Gesuch:** ");
    MirevoAsk found;
    for (const QString& line : ideaText.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(askMark)) {
            found.ask = line.mid(askMark.size());
        } else if (line.startsWith(buttonMark)) {
            found.askButton = line.mid(buttonMark.size());
        } else if (line.startsWith(requestMark)) {
            // The first ": " after the mark ends the role; later colons belong to the task.
            const qsizetype colon = line.indexOf(QLatin1String(": "), requestMark.size());
            if (colon < 0)
                continue;
            QString role = line.mid(requestMark.size(), colon - requestMark.size());
            // The closing note must go first, because shownRole() compares the whole text.
            role.remove(QStringLiteral(" (geschlossen)"));
            found.role = MirevoRequest::shownRole(role);
            const QString task = line.mid(colon + 2);
            found.task = task == QStringLiteral("–") ? QString() : task;
        }
    }
    return found;
}

std::optional<QString> linkedId(const QString& fileText)
{
    if (!fileText.startsWith(QLatin1String("---")))
        return std::nullopt;
    const QStringList lines = fileText.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const QString& line = lines[index];
        if (line.startsWith(QLatin1String("---")))
            return std::nullopt;
        if (line.startsWith(QLatin1String("mirevo_id:"))) {
            const QString id = text::trimmedOf(line.mid(10), u" \t");
            if (id.isEmpty() || id.startsWith(u'<'))
                return std::nullopt;
            return id;
        }
    }
    return std::nullopt;
}

} // namespace tavrin::MirevoReading
