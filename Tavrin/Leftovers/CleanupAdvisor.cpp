#include "Tavrin/Leftovers/CleanupAdvisor.h"

#include "common/Formatters.h"
#include "common/SecretMask.h"
#include "common/Text.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

namespace tavrin::CleanupAdvisor {
namespace {

using namespace ProjectAttachments;

const QString separator = QStringLiteral(" · ");
constexpr qsizetype reasonLength = 140;

QString kindLabel(const Item& item)
{
    if (const auto* rule = std::get_if<AgentRuleKind>(&item.kind))
        return QStringLiteral("agent rule (") + AgentRights::label(rule->level) + u')';
    if (std::holds_alternative<GrantKind>(item.kind))
        return QStringLiteral("app permission");
    if (std::holds_alternative<DevKind>(item.kind))
        return QStringLiteral("developer item");
    return QStringLiteral("build leftovers");
}

QString itemLine(const QString& key, const Item& item)
{
    QString line = key + separator + kindLabel(item) + separator + mask(item.title);
    if (item.bytes >= 1)
        line += separator + formatters::byteCount(item.bytes);
    return line + separator + mask(item.why);
}

} // namespace

QString toString(Advice advice)
{
    switch (advice) {
    case Advice::weg:
        return QStringLiteral("weg");
    case Advice::behalten:
        return QStringLiteral("behalten");
    case Advice::offen:
        break;
    }
    return QStringLiteral("offen");
}

std::optional<Advice> fromString(const QString& text)
{
    for (const Advice advice : {Advice::weg, Advice::behalten, Advice::offen})
        if (text == toString(advice))
            return advice;
    return std::nullopt;
}

Payload payload(const Package& package, const std::optional<QString>& lastCommit)
{
    QStringList lines{QStringLiteral("Project: ") + mask(package.project) + QStringLiteral(" · verdict ")
                      + PortfolioDecision::label(package.verdict) + QStringLiteral(" · origin ")
                      + (package.foreign ? QStringLiteral("foreign (fork, client or team)") : QStringLiteral("own"))};
    if (lastCommit)
        lines << QStringLiteral("Last commit: ") + mask(*lastCommit);
    Payload sent;
    for (const Item& item : package.items) {
        if (!cleanable(item))
            continue;
        const QString key = u'p' + QString::number(sent.ids.size() + 1);
        sent.ids.insert(key, item.id);
        lines << itemLine(key, item);
    }
    sent.text = lines.join(u'\n');
    return sent;
}

QString mask(const QString& text)
{
    // A URL that carries its user and password ("https://deploy:hunter2@host") keeps its scheme
    // and host; what stands before the "@" is a credential wherever the line stands.
    static const QRegularExpression userinfo(QStringLiteral("\\b([a-z][a-z0-9+.-]*://)[^\\s/@:]+:[^\\s/@]*@"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Stricter than the shared mask, since the listing holds names and paths, never code: a
    // token prefix with little after it (OpenAI secret keys, GitHub, Slack, AWS key ids), and
    // any long run.
    static const QRegularExpression tokens(
        QStringLiteral("(?:sk-|ghp_|gho_|github_pat_|xox[abpr]-|xapp-|AKIA|ASIA)[A-Za-z0-9_-]{6,}|[A-Za-z0-9_-]{32,}"));
    QString masked = text;
    masked.replace(userinfo, QStringLiteral("\\1***@"));
    masked = secretMask::masked(masked);
    masked.replace(tokens, QStringLiteral("••••••"));
    return masked;
}

QString prompt(const QString& listing)
{
    return QStringLiteral(
               "You advise on cleaning up a project on a Mac. The user parked, stopped or merged the project "
               "themselves. For each item (p1, p2 …) say in a short English phrase (at most 14 words) whether it can "
               "go. \"weg\": no longer needed or a risk. \"behalten\": part of the product or needed right away when "
               "work resumes. \"offen\": unsure. With origin \"foreign\" never \"weg\". Invent nothing.\n\n")
        + listing
        + QStringLiteral(
               "\n\nAnswer ONLY with JSON: {\"p1\": {\"advice\": \"weg|behalten|offen\", \"why\": \"…\"}, …}");
}

QHash<QString, Line> parse(const QString& answer, const QHash<QString, QString>& ids, bool foreign)
{
    QHash<QString, Line> advice;
    const qsizetype first = answer.indexOf(u'{');
    const qsizetype last = answer.lastIndexOf(u'}');
    if (first < 0 || last < first)
        return advice;
    const QJsonDocument document = QJsonDocument::fromJson(answer.mid(first, last - first + 1).toUtf8());
    if (!document.isObject())
        return advice;
    const QJsonObject object = document.object();
    for (auto member = object.begin(); member != object.end(); ++member) {
        const auto id = ids.constFind(member.key());
        if (id == ids.constEnd() || !member.value().isObject())
            continue;
        const QJsonObject line = member.value().toObject();
        const QJsonValue word = line.value(QStringLiteral("advice"));
        const std::optional<Advice> given = word.isString() ? fromString(word.toString().toLower()) : std::nullopt;
        if (!given)
            continue;
        const Advice kept = foreign && *given == Advice::weg ? Advice::offen : *given;
        const QJsonValue why = line.value(QStringLiteral("why"));
        advice.insert(
            *id, {kept, text::graphemePrefix(why.isString() ? why.toString().trimmed() : QString(), reasonLength)});
    }
    return advice;
}

QSet<QString> apply(const QHash<QString, Line>& advice, const QSet<QString>& ticked)
{
    QSet<QString> result = ticked;
    for (auto line = advice.begin(); line != advice.end(); ++line) {
        if (line->advice == Advice::weg)
            result.insert(line.key());
        else if (line->advice == Advice::behalten)
            result.remove(line.key());
    }
    return result;
}

} // namespace tavrin::CleanupAdvisor
