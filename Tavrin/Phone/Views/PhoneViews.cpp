#include "Tavrin/Phone/Views/PhoneViews.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Chat/ChatKnowledge.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Phone/PhoneActions.h"
#include "Tavrin/Phone/PhoneSettings.h"
#include "Tavrin/Phone/PhoneStore.h"
#include "Tavrin/Phone/RemoteOrderStore.h"
#include "Tavrin/Phone/Views/PhonePane.h"

namespace tavrin {

void registerPhoneViews(MainRegistry& registry)
{
    CalloutStore& callouts = registry.attachSlice<CalloutStore>();
    // A callout's question without a project is answered from what the phone chat knows.
    callouts.setKnowledge(ChatKnowledge::forCallouts(registry.store()));
    PhoneStore& phone = registry.attachSlice<PhoneStore>(callouts);
    registry.attachSlice<RemoteOrderStore>(callouts);
    registry.addDailyCheckStep(QStringLiteral("startZurufCloudSync"),
                               [&phone]() -> QCoro::Task<> { return phone.startWithAccount(); });
    registry.addSettingsPane(phoneSettings::section(), [&phone] { return new PhonePane(phone); });
    registry.addBridge(phoneActions);
}

} // namespace tavrin
