#pragma once

// The answer record of one graph sync call, or why the call failed.

#include "HarniskRunApp/GraphSync/GraphSyncClientError.h"

#include <optional>
#include <utility>

namespace tavrin::runapp {

template <typename T>
class GraphSyncOutcome final {
public:
    static GraphSyncOutcome success(T value) { return GraphSyncOutcome(std::move(value), {}); }
    static GraphSyncOutcome failure(GraphSyncClientError error)
    {
        return GraphSyncOutcome(std::nullopt, std::move(error));
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return *m_value; }
    const T* operator->() const { return &*m_value; }
    // Meaningful only on failure.
    const GraphSyncClientError& error() const { return m_error; }

private:
    GraphSyncOutcome(std::optional<T> value, GraphSyncClientError error)
        : m_value(std::move(value)), m_error(std::move(error))
    {
    }

    std::optional<T> m_value;
    GraphSyncClientError m_error;
};

} // namespace tavrin::runapp
