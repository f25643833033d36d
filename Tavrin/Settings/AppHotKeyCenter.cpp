#include "Tavrin/Settings/AppHotKeyCenter.h"

#include "Tavrin/Platform/GlobalHotKey.h"
#include "Tavrin/Platform/LaunchSwitch.h"

#include <QCoreApplication>

namespace tavrin {

AppHotKeyCenter& AppHotKeyCenter::shared()
{
    static AppHotKeyCenter center;
    return center;
}

AppHotKeyCenter::AppHotKeyCenter()
{
    // The grab's connection and notifier go while the application still stands, not at the
    // end of the process after it.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { m_current.reset(); });
}

AppHotKeyCenter::~AppHotKeyCenter() = default;

bool AppHotKeyCenter::apply(const AppHotKey& key, bool on)
{
    m_current.reset(); // released before the new grab, so the same keys can be taken again
    m_error.clear();
    if (!on || LaunchSwitch::isOn("WIBBELT_BRIDGE"))
        return true;
    auto created = GlobalHotKey::create(key.keyCode, key.modifiers, [this] { Q_EMIT pressed(); });
    if (!created) {
        m_error = created.error();
        return false;
    }
    m_current = created.value();
    return true;
}

} // namespace tavrin
