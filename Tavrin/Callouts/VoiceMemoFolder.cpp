/*
 * Offers each recording in a folder to a callback, driven by two timers that both end in look(). A
 * directory change starts the quiet timer, and retryLater() starts the slower one after releasing
 * the path from m_handed. The constructor does not look by itself: files already there wait for a
 * call of look() or a change.
 */
#include "Tavrin/Callouts/VoiceMemoFolder.h"

#include "common/Locations.h"

#include <QDir>

namespace tavrin {

QString VoiceMemoFolder::defaultPath()
{
    const QString path = locations::supportDir() + QStringLiteral("/zuruf-media");
    locations::ensureDir(path); // a failure shows as an empty folder
    return path;
}

QUuid VoiceMemoFolder::idOf(const QString& fileName)
{
    const QString stem = fileName.section(QLatin1Char('.'), 0, 0);
    const QUuid named(stem);
    if (!named.isNull())
        return named;
    // This value must stay as it is: another one would give stored recordings new ids, and they
    // would be taken again.
    static const QUuid space(QStringLiteral("{6b0f4d52-3c1e-4f6a-9a57-0d6c1f8e2b91}"));
    return QUuid::createUuidV5(space, fileName);
}

VoiceMemoFolder::VoiceMemoFolder(QString path, Known known, Take take, QObject* parent)
    : QObject(parent), m_path(std::move(path)), m_known(std::move(known)), m_take(std::move(take))
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietMs);
    // start() restarts a running timer: changes at 0 and 600 ms lead to one look at 1600 ms.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_quiet, qOverload<>(&QTimer::start));
    connect(&m_quiet, &QTimer::timeout, this, &VoiceMemoFolder::look);
    m_retry.setSingleShot(true);
    m_retry.setInterval(retryMs);
    connect(&m_retry, &QTimer::timeout, this, &VoiceMemoFolder::look);
    m_watcher.addPath(m_path);
}

void VoiceMemoFolder::look()
{
    const QDir folder(m_path);
    for (const QString& name : folder.entryList({QStringLiteral("*.m4a")}, QDir::Files, QDir::Name)) {
        const QString path = folder.filePath(name);
        if (m_handed.contains(path))
            continue;
        m_handed.insert(path); // once, unless it asks to be taken again
        const QUuid id = idOf(name);
        if (!m_known(id))
            m_take(id, path);
    }
}

void VoiceMemoFolder::retryLater(const QString& path)
{
    m_handed.remove(path);
    if (!m_retry.isActive())
        m_retry.start();
}

} // namespace tavrin
