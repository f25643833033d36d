#pragma once

// The AI search's answer as the model sends it:
// {"treffer":[{"name":"<display name>","warum":"<short reason>"}]}. Every member is required.

#include <QJsonValue>
#include <QString>

#include <vector>

namespace tavrin {

struct AISearchAnswer {
    struct Match {
        QString name;
        QString warum;

        static Match fromJson(const QJsonValue& value);
    };

    std::vector<Match> treffer;

    static AISearchAnswer fromJson(const QJsonValue& value);
};

} // namespace tavrin
