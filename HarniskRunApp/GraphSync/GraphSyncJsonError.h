#pragma once

// A value that the graph sync JSON value cannot hold (a date, raw bytes, an object of another
// kind) met while converting a loosely typed tree; its text names the value's type.

#include <QString>

#include <stdexcept>

namespace tavrin::runapp {

class GraphSyncJsonError final : public std::runtime_error {
public:
    explicit GraphSyncJsonError(const QString& typeName);

    const QString& typeName() const { return m_typeName; }
    QString description() const;

private:
    QString m_typeName;
};

} // namespace tavrin::runapp
