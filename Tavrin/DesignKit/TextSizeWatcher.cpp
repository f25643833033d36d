#include "Tavrin/DesignKit/TextSizeWatcher.h"

#include "Tavrin/DesignKit/TextSize.h"
#include "Tavrin/DesignKit/Typography.h"
#include "common/Defaults.h"
#include "common/Locations.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

#include <tuple>
#include <utility>

namespace tavrin {

namespace {

// The size and last change of the defaults file; size -1 when there is none.
std::pair<qint64, QDateTime> stampOfDefaults()
{
    const QFileInfo file(Defaults::standard().filePath());
    return file.exists() ? std::pair(file.size(), file.lastModified()) : std::pair(qint64(-1), QDateTime());
}

} // namespace

TextSizeWatcher::TextSizeWatcher(QObject* parent) : QObject(parent), m_watcher(new QFileSystemWatcher(this))
{
    std::tie(m_readSize, m_readModified) = stampOfDefaults(); // before the read: a later write is seen
    m_scale = TextSize::storedScale();
    // The defaults file is replaced, not written in place, so its folder is what changes.
    locations::ensureDir(locations::configDir());
    m_watcher->addPath(locations::configDir());
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &TextSizeWatcher::reread);
}

// Every file written in the folder (the decisions, the window's state) lands here: the defaults
// are read again only when their own file changed.
void TextSizeWatcher::reread()
{
    const auto [size, modified] = stampOfDefaults();
    if (size == m_readSize && modified == m_readModified)
        return;
    m_readSize = size;
    m_readModified = modified;
    const double scale = TextSize::storedScale();
    if (scale == m_scale)
        return;
    m_scale = scale;
    Typography::applyStoredScaleEverywhere();
    Q_EMIT scaleChanged(scale);
}

} // namespace tavrin
