#pragma once

// A snapshot of the screen packed for the tester's note to the service: the snapshot object
// without its screenshot as compact JSON, and the screenshot (base64 PNG) beside it.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace tavrin::quillon {

struct QVNLiveNoteDraft {
    QUuid id;
    QByteArray snapshotJSON;
    std::optional<QString> screenshotBase64;

    // A fresh draft of `snapshot`; absent when the rest cannot be written as JSON.
    static std::optional<QVNLiveNoteDraft> fromSnapshot(QJsonObject snapshot);
};

} // namespace tavrin::quillon
