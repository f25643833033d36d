#pragma once

// Whether a JSON text decodes as the record T (T::fromJson), for the tables of required keys.

#include "common/Json.h"

#include <QJsonDocument>

namespace tavrin::quillon::kittest {

template <typename T>
bool decodes(const QByteArray& json)
{
    try {
        T::fromJson(QJsonDocument::fromJson(json).object());
        return true;
    } catch (const tavrin::json::DecodeError&) {
        return false;
    }
}

} // namespace tavrin::quillon::kittest
