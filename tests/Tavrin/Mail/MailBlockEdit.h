#pragma once

// The configuration's mail block changed as mail changes it: decoded, edited, written back when
// the edit's full expression ends.
//
//   store.changeConfig([](WibbeltConfig& config) { test::mailIn(config)->enabled = true; });

#include "Tavrin/Mail/MailSettings.h"

namespace tavrin::test {

class MailBlockEdit final {
public:
    explicit MailBlockEdit(WibbeltConfig& config) : m_config(config), m_settings(MailSettings::of(config)) {}
    ~MailBlockEdit() { m_settings.writeTo(m_config); }
    MailBlockEdit(const MailBlockEdit&) = delete;
    MailBlockEdit& operator=(const MailBlockEdit&) = delete;

    MailSettings* operator->() { return &m_settings; }

private:
    WibbeltConfig& m_config;
    MailSettings m_settings;
};

inline MailBlockEdit mailIn(WibbeltConfig& config)
{
    return MailBlockEdit(config);
}

} // namespace tavrin::test
