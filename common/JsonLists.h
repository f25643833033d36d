#pragma once

// Lists decoded element by element, for stored lists where one bad element must not empty the
// whole list: the elements that decode are kept in order, each one that fails is dropped and
// reported with its position.

#include "common/Json.h"

#include <QJsonArray>

#include <functional>
#include <vector>

namespace tavrin::json {

// Told about each dropped element: its index, the element itself and why it failed.
using ElementDropHandler = std::function<void(qsizetype index, const QJsonValue& element, const QString& error)>;

// The elements of `array` that decode strictly as T.
template <typename T>
std::vector<T> decodeEach(const QJsonArray& array, const ElementDropHandler& onDrop)
{
    std::vector<T> out;
    out.reserve(size_t(array.size()));
    for (qsizetype i = 0; i < array.size(); ++i) {
        try {
            out.push_back(decode<T>(array.at(i), {}));
        } catch (const DecodeError& error) {
            if (onDrop)
                onDrop(i, array.at(i), QString::fromUtf8(error.what()));
        }
    }
    return out;
}

} // namespace tavrin::json
