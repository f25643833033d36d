#pragma once

// A live action's refusal. Its text goes to the testing service word for word, so it is English
// and fixed (the list of texts lives with the operations that refuse).

#include <QString>

#include <stdexcept>

namespace tavrin::quillon {

class QVNLiveActionError final : public std::runtime_error {
public:
    explicit QVNLiveActionError(QString description)
        : std::runtime_error(description.toStdString()), m_description(std::move(description))
    {
    }

    const QString& description() const { return m_description; }
    bool operator==(const QVNLiveActionError& other) const { return m_description == other.m_description; }

private:
    QString m_description;
};

} // namespace tavrin::quillon
