#pragma once

// The folder where recordings from the watch land ("zuruf-media" in the support folder, the
// same for every build): each new "*.m4a" there is handed on once, when the folder has been
// quiet for a moment, so that a recording still being copied is taken whole. A recording named
// after a callout's UUID keeps that id; any other gets an id made from its name, so that it
// counts as the same recording after a restart. GUI thread.

#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QUuid>

#include <functional>

namespace tavrin {

class VoiceMemoFolder final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VoiceMemoFolder)

public:
    static constexpr int quietMs = 1000;
    static constexpr int retryMs = 300000;
    // Whether a recording of that id is known already (stored as a callout).
    using Known = std::function<bool(const QUuid& id)>;
    using Take = std::function<void(const QUuid& id, const QString& path)>;

    // <support folder>/zuruf-media, created when missing.
    static QString defaultPath();
    // The id of a recording file: its name when that is a UUID, else one made from the name.
    static QUuid idOf(const QString& fileName);

    VoiceMemoFolder(QString path, Known known, Take take, QObject* parent = nullptr);

    // Looks at the folder now: every recording not handed on yet and not known goes to `take`.
    void look();
    // The recording gave no text yet: it is offered again at a look some minutes later.
    void retryLater(const QString& path);

private:
    QString m_path;
    Known m_known;
    Take m_take;
    QFileSystemWatcher m_watcher;
    QTimer m_quiet;
    QTimer m_retry;
    QSet<QString> m_handed;
};

} // namespace tavrin
