#pragma once

// A bind mount a test makes below its own temporary folder (the CI runs as root), taken away
// again when the object goes, also when the test fails half-way.

#include <QByteArray>
#include <QString>

namespace tavrin::test {

class BindMount final {
public:
    BindMount(const QString& from, const QString& onto);
    ~BindMount();
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    // Empty when the mount stands, else why it could not be made.
    const QString& failure() const { return m_failure; }

private:
    QByteArray m_point;
    QString m_failure;
};

} // namespace tavrin::test
