#pragma once

// The feature register: what an application can do, area by area, where each feature lives,
// under which words a user looks for it and the situational hint that may offer it. Read
// strictly: one broken element makes the whole document unreadable, and nothing takes a default.

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin {

struct PelorRegister final {
    struct App final {
        QString id;
        QString name;
        QString version;
        std::optional<QString> language;

        static App fromJson(const QJsonValue& value);
        QJsonObject toJson() const;
        bool operator==(const App&) const = default;
    };

    struct Area final {
        QString id;
        QString name;

        static Area fromJson(const QJsonValue& value);
        QJsonObject toJson() const;
        bool operator==(const Area&) const = default;
    };

    struct Location final {
        QString route;
        std::optional<QMap<QString, QString>> params;
        QString path;

        static Location fromJson(const QJsonValue& value);
        QJsonObject toJson() const;
        bool operator==(const Location&) const = default;
    };

    // Carried for the register's readers; nothing here acts on it.
    struct Proof final {
        std::optional<QStringList> tests;
        std::optional<QString> smoke;

        static Proof fromJson(const QJsonValue& value);
        QJsonObject toJson() const;
        bool operator==(const Proof&) const = default;
    };

    struct Hint final {
        QString situation;
        QString text; // a template with "{name}" placeholders
        std::optional<QString> action;

        static Hint fromJson(const QJsonValue& value);
        QJsonObject toJson() const;
        bool operator==(const Hint&) const = default;
    };

    struct Feature final {
        QString id;
        QString name;
        QString area;
        QString benefit;
        std::optional<QStringList> when;
        QStringList keywords;
        Location location;
        Proof proof;
        QStringList claims;
        std::optional<QString> tier;
        QString status;
        QString since;
        std::optional<Hint> hint;

        // Only "review", exactly, marks an entry still to be confirmed.
        bool isConfirmed() const { return status != QLatin1String("review"); }

        static Feature fromJson(const QJsonValue& value);
        QJsonObject toJson() const;
        bool operator==(const Feature&) const = default;
    };

    qint64 schemaVersion = 0;
    App app;
    std::vector<Area> areas;
    std::vector<Feature> features;

    // Throws json::DecodeError.
    static PelorRegister fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const PelorRegister&) const = default;
};

} // namespace tavrin
