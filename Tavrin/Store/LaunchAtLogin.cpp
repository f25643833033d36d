#include "Tavrin/Store/LaunchAtLogin.h"

#include "Tavrin/Platform/LoginItem.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

void LaunchAtLogin::syncAtLaunch()
{
    if (!LoginItem::applies())
        return;
    // The edit reads the user's choice, read from its file first while the start-up has not.
    m_store.changeConfig([](WibbeltConfig& config) {
        if (!config.launchAtLogin) {
            LoginItem::sync(true); // a failure is logged; the choice is kept all the same
            config.launchAtLogin = true;
        } else {
            config.launchAtLogin = LoginItem::status() == LoginItem::Status::enabled;
        }
    });
    m_store.saveConfig();
}

Result<void> LaunchAtLogin::set(bool wanted)
{
    m_store.changeConfig([wanted](WibbeltConfig& config) { config.launchAtLogin = wanted; });
    m_store.saveConfig();
    return LoginItem::sync(wanted);
}

bool LaunchAtLogin::shown() const
{
    if (LoginItem::applies())
        return LoginItem::status() == LoginItem::Status::enabled;
    return m_store.state().config.launchAtLogin.value_or(true);
}

} // namespace tavrin
