/*
 * Turns one order card into the question and options on the phone, into JSON and back, and into
 * the rows of the report. The state drives the wording: a choosing card asks for the project,
 * while the other states get the yes-or-no form. The option texts come back as the answer, so
 * RemoteOrderStore compares them with the same words.
 */
#include "Tavrin/Phone/RemoteOrderCard.h"

#include "Tavrin/Phone/RemoteOrderTexts.h"
#include "common/Dates.h"
#include "common/Json.h"
#include "common/Uuid.h"

#include <QJsonArray>

namespace tavrin {

RemoteOrderCard::Choice RemoteOrderCard::Choice::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<QString>(QStringLiteral("label")), reader.required<QString>(QStringLiteral("path"))};
}

QJsonObject RemoteOrderCard::Choice::toJson() const
{
    return {{QStringLiteral("label"), label}, {QStringLiteral("path"), path}};
}

// A card without a project name shows “?” in its place. With the verb server and the name Foo, a
// pending card asks “Stop the servers in Foo?”, while a choosing one asks “Stop the servers in
// which project?”.
QString RemoteOrderCard::question() const
{
    const QString project = name.value_or(QStringLiteral("?"));
    const bool choosing = state == State::choosing;
    if (verb == RemoteOrderVerb::server)
        return choosing ? QStringLiteral("Stop the servers in which project?")
                        : QStringLiteral("Stop the servers in ") + project + QLatin1Char('?');
    // The first letter is raised in place, so the infinitive must not be empty.
    QString infinitive = RemoteOrderTexts::infinitive(verb);
    infinitive[0] = infinitive.at(0).toUpper();
    return infinitive + (choosing ? QStringLiteral(" which project?") : QLatin1Char(' ') + project + QLatin1Char('?'));
}

// The answer handler accepts a text starting with “Yes” and compares “No” and “None” exactly, so a
// change of these words has to be made there too. A choice's label is compared exactly as well.
QStringList RemoteOrderCard::options() const
{
    if (state != State::choosing)
        return {QStringLiteral("Yes, ") + RemoteOrderTexts::infinitive(verb), QStringLiteral("No")};
    QStringList options;
    for (const Choice& choice : choices)
        options.append(choice.label);
    options.append(QStringLiteral("None"));
    return options;
}

// The keys that toJson leaves out when unset are read as optional here, so a card written without
// them loads with the same empty fields.
RemoteOrderCard RemoteOrderCard::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    RemoteOrderCard card;
    card.id = uuids::required(reader, QStringLiteral("id"));
    card.verb = reader.required<RemoteOrderVerb>(QStringLiteral("verb"));
    card.said = reader.required<QString>(QStringLiteral("said"));
    card.source = reader.required<QString>(QStringLiteral("source"));
    card.createdAt = dates::fromUnixSeconds(reader.required<double>(QStringLiteral("createdAt")));
    card.state = reader.required<State>(QStringLiteral("state"));
    card.path = reader.optional<QString>(QStringLiteral("path"));
    card.name = reader.optional<QString>(QStringLiteral("name"));
    card.choices = reader.required<std::vector<Choice>>(QStringLiteral("choices"));
    // The lines are decoded as a vector first and then copied into the QStringList that the card
    // holds.
    for (const QString& line : reader.required<std::vector<QString>>(QStringLiteral("details")))
        card.details.append(line);
    card.before = reader.optional<PortfolioDecision>(QStringLiteral("before"));
    card.beforeRetired = reader.optional<bool>(QStringLiteral("beforeRetired"));
    card.result = reader.optional<QString>(QStringLiteral("result"));
    if (const std::optional<double> doneAt = reader.optional<double>(QStringLiteral("doneAt")))
        card.doneAt = dates::fromUnixSeconds(*doneAt);
    return card;
}

QJsonObject RemoteOrderCard::toJson() const
{
    QJsonArray choiceArray;
    for (const Choice& choice : choices)
        choiceArray.append(choice.toJson());
    // These keys are written for each card because fromJson requires them. The choices are written
    // even when empty, as a missing key would make the whole log fail to decode.
    QJsonObject object{{QStringLiteral("id"), uuids::toText(id)},
                       {QStringLiteral("verb"), enumToString(verb)},
                       {QStringLiteral("said"), said},
                       {QStringLiteral("source"), source},
                       {QStringLiteral("createdAt"), dates::toUnixSeconds(createdAt)},
                       {QStringLiteral("state"), enumToString(state)},
                       {QStringLiteral("choices"), choiceArray},
                       {QStringLiteral("details"), QJsonArray::fromStringList(details)}};
    if (path)
        object.insert(QStringLiteral("path"), *path);
    if (name)
        object.insert(QStringLiteral("name"), *name);
    if (before)
        object.insert(QStringLiteral("before"), before->toJson());
    if (beforeRetired)
        object.insert(QStringLiteral("beforeRetired"), *beforeRetired);
    if (result)
        object.insert(QStringLiteral("result"), *result);
    if (doneAt)
        object.insert(QStringLiteral("doneAt"), dates::toUnixSeconds(*doneAt));
    return object;
}

// The report's states stand in the same order.
static_assert(int(RemoteOrderCard::State::choosing) == int(RemoteCard::State::Choosing)
              && int(RemoteOrderCard::State::undone) == int(RemoteCard::State::Undone));

// The state is converted by its number, so a new state has to be inserted at the same position in
// both enums.
std::vector<RemoteCard> RemoteOrderCard::forReport(const std::vector<RemoteOrderCard>& cards)
{
    std::vector<RemoteCard> listed;
    for (const RemoteOrderCard& card : cards)
        listed.push_back({card.said, card.source, card.createdAt, RemoteCard::State(int(card.state)), card.result});
    return listed;
}

} // namespace tavrin
