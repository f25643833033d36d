#include "Tavrin/DesignKit/TextSizeWatcher.h"

#include "Tavrin/DesignKit/TextSize.h"
#include "Tavrin/DesignKit/Typography.h"
#include "common/Defaults.h"
#include "common/Locations.h"

#include <QFileSystemWatcher>

namespace tavrin {

TextSizeWatcher::TextSizeWatcher(QObject* parent)
    : QObject(parent), m_watcher(new QFileSystemWatcher(this)), m_scale(TextSize::storedScale())
{
    // The defaults file is replaced, not written in place, so its folder is what changes.
    locations::ensureDir(locations::configDir());
    m_watcher->addPath(locations::configDir());
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &TextSizeWatcher::reread);
}

void TextSizeWatcher::reread()
{
    const double scale = TextSize::storedScale();
    if (scale == m_scale)
        return;
    m_scale = scale;
    Typography::applyStoredScaleEverywhere();
    Q_EMIT scaleChanged(scale);
}

} // namespace tavrin
