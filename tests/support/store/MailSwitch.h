#pragma once

// Mail switched on or off for the tests of features that only ask whether it is on: the
// configuration's mail block as mail's switch leaves it, and a stand-in for mail's part of the
// read model that answers from that block.

#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/store/MailAnswer.h"

#include <QJsonObject>

namespace tavrin::test {

inline void switchMail(WibbeltConfig& config, bool on)
{
    QJsonObject block = config.mail.value_or(QJsonObject());
    block.insert(QStringLiteral("enabled"), on);
    config.mail = block;
}

inline bool mailSwitchedOn(const WibbeltConfig& config)
{
    return config.mail && config.mail->value(QStringLiteral("enabled")).toBool();
}

// While the answer lives, the read model says mail is on exactly when the block says so.
inline MailAnswer standInForMail(WibbeltStore& store)
{
    return MailAnswer(store, [&store] { return MailReading{mailSwitchedOn(store.state().config), {}}; });
}

} // namespace tavrin::test
