#pragma once

// The user's monthly amounts in euros, by project folder and item key, kept in costs.json in
// the support folder as {"amounts": {PATH: {KEY: AMOUNT}}}. A project without amounts has no
// entry. Older files keyed some services by a longer detail ("Supabase·Projekt abc");
// rekeyOlderDetails() moves those amounts to the current keys.

#include "Tavrin/Projects/CostRadar.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>

namespace tavrin {

struct CostBook {
    QMap<QString, CostRadar::Amounts> amounts;

    bool operator==(const CostBook&) const = default;

    // Throws json::DecodeError unless the value is an object with "amounts", every amount a number.
    static CostBook fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    // True when `member` is one of a book's own: a file with any other member is no cost book.
    static bool ownsMember(const QString& member);
    // The file's bytes: absent when they do not decode; written compact.
    static std::optional<CostBook> fromBytes(const QByteArray& bytes);
    QByteArray fileBytes() const;
    // The support folder's costs.json under the bundle-identifier rule.
    static QString defaultPath();

    // The current form of an item key: "Supabase·Projekt abc" → "Supabase·abc".
    static QString stableKey(const QString& key);
    // Sets one amount, or removes it with none (and the project's entry with its last amount).
    void set(std::optional<double> amount, const QString& path, const QString& item);
    // The project's amounts; empty when it has none.
    CostRadar::Amounts amountsOf(const QString& path) const { return amounts.value(path); }
    std::optional<double> amount(const QString& path, const QString& item) const;
    // Moves amounts under older keys to their stable keys (an amount already there wins);
    // true when anything changed.
    bool rekeyOlderDetails();
};

} // namespace tavrin
