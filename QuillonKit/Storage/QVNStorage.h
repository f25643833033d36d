#pragma once

// The kit's key-value store: every record that must survive a restart (outbox, crash cache,
// device id, sign-in, phone confirmation, session, metrics) is the bytes of one JSON document
// under a key. Each store serialises its own calls, so it may be shared by every part of the kit;
// calls block and are never made on the GUI thread.

#include "common/Json.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavrin::quillon {

class QVNStorage {
public:
    virtual ~QVNStorage() = default;

    // Absent when nothing is stored under `key`. Throws KitStorageError.
    virtual std::optional<QByteArray> getData(const QString& key) = 0;
    // Replaces whatever was stored under `key`. Throws KitStorageError.
    virtual void setData(const QByteArray& data, const QString& key) = 0;
    // Afterwards `key` is absent; removing an absent key succeeds. Throws KitStorageError.
    virtual void removeData(const QString& key) = 0;

    // The record under `key` decoded as T (a record with fromJson, a text, a list …); absent when
    // nothing is stored. A record that does not decode throws json::DecodeError: callers that
    // treat a damaged record as absent catch it themselves.
    template <typename T>
    std::optional<T> getJSON(const QString& key)
    {
        const std::optional<QByteArray> bytes = getData(key);
        if (!bytes)
            return std::nullopt;
        return json::decode<T>(json::parseValue(*bytes), key);
    }

    // Stores `value` as compact JSON; a text is written as a bare JSON string.
    template <typename T>
    void setJSON(const T& value, const QString& key)
    {
        setData(json::compact(json::encode(value)), key);
    }
};

} // namespace tavrin::quillon
