#pragma once

// The answer of a session start: the new session and, when the service knows of a newer kit,
// its notice (all four members or none: an incomplete notice fails the start).

#include "QuillonKit/TesterSession.h"

namespace tavrin::quillon {

struct SessionEnvelope {
    struct SDKUpdate {
        QString package;
        QString current;
        QString latest;
        QString command;
        static SDKUpdate fromJson(const QJsonValue& value);
    };

    TesterSession session;
    std::optional<SDKUpdate> sdkUpdate;

    static SessionEnvelope fromJson(const QJsonValue& value);
};

} // namespace tavrin::quillon
