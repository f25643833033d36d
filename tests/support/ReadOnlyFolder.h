#pragma once

// A folder no write may enter while this lives (made when missing), given back its owner's
// rights at the end. Root writes there all the same: a case that needs the write to fail runs
// as an unprivileged user (failureUnprivileged in TestEnv.h).

#include <QString>

namespace tavrin::test {

class ReadOnlyFolder final {
public:
    explicit ReadOnlyFolder(QString path);
    ~ReadOnlyFolder();
    Q_DISABLE_COPY_MOVE(ReadOnlyFolder)

    const QString& path() const { return m_path; }
    // Whether the folder took the read-only rights.
    bool isReadOnly() const { return m_readOnly; }

private:
    QString m_path;
    bool m_readOnly = false;
};

} // namespace tavrin::test
