#pragma once

// Follows the stored interface text size: when the settings change it, every window root takes
// the new scale at once, without a restart.

#include <QDateTime>
#include <QObject>

class QFileSystemWatcher;

namespace tavrin {

class TextSizeWatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextSizeWatcher)
public:
    explicit TextSizeWatcher(QObject* parent = nullptr);

    double scale() const { return m_scale; }

Q_SIGNALS:
    void scaleChanged(double scale);

private:
    void reread();

    QFileSystemWatcher* m_watcher;
    double m_scale = 1;
    // The defaults file as last read: size and time of its last change, the size -1 without it.
    qint64 m_readSize = -1;
    QDateTime m_readModified;
};

} // namespace tavrin
