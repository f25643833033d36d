#pragma once

// One spoken order and its fate: the card the phone shows with its question and options, which
// only a yes carries out, which can be undone and which expires after ten minutes.

#include "Tavrin/Phone/RemoteOrderVerb.h"
#include "Tavrin/Records/PortfolioDecision.h"
#include "Tavrin/Rovivo/RemoteCard.h"
#include "common/EnumText.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavrin {

struct RemoteOrderCard {
    enum class State { choosing, pending, done, rejected, expired, failed, undone };

    struct Choice {
        QString label;
        QString path;

        static Choice fromJson(const QJsonValue& value);
        QJsonObject toJson() const;
        bool operator==(const Choice&) const = default;
    };

    QUuid id;
    RemoteOrderVerb verb = RemoteOrderVerb::weiter;
    QString said;
    QString source;
    QDateTime createdAt;
    State state = State::choosing;
    std::optional<QString> path;
    std::optional<QString> name;
    std::vector<Choice> choices;
    QStringList details;
    std::optional<PortfolioDecision> before;
    std::optional<bool> beforeRetired;
    std::optional<QString> result;
    std::optional<QDateTime> doneAt;

    bool operator==(const RemoteOrderCard&) const = default;

    bool isOpen() const { return state == State::choosing || state == State::pending; }
    // What the phone shows: the question and the answers it offers.
    QString question() const;
    QStringList options() const;

    // The cards as the report lists them, in the same order.
    static std::vector<RemoteCard> forReport(const std::vector<RemoteOrderCard>& cards);

    // Throws json::DecodeError on a missing required key or an unknown verb or state.
    static RemoteOrderCard fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
};

template <>
struct EnumText<RemoteOrderCard::State> {
    static constexpr std::pair<RemoteOrderCard::State, const char*> values[] = {
        {RemoteOrderCard::State::choosing, "choosing"}, {RemoteOrderCard::State::pending, "pending"},
        {RemoteOrderCard::State::done, "done"},         {RemoteOrderCard::State::rejected, "rejected"},
        {RemoteOrderCard::State::expired, "expired"},   {RemoteOrderCard::State::failed, "failed"},
        {RemoteOrderCard::State::undone, "undone"}};
};

} // namespace tavrin
