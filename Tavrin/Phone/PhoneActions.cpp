/*
 * Writes one snapshot key from the phone slice and offers no actions, hence the null first member.
 * A missing slice reads the same as one that is not available.
 */
#include "Tavrin/Phone/PhoneActions.h"

#include "Tavrin/Phone/PhoneStore.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

void writeKeys(BridgeFeature::Snapshot& snapshot, const WibbeltStore& store, const QDateTime&)
{
    const PhoneStore* phone = store.findSlice<PhoneStore>();
    if (!phone || !phone->available()) {
        snapshot[QStringLiteral("zuruf.cloud")] = QStringLiteral("aus");
        return;
    }
    snapshot[QStringLiteral("zuruf.cloud")] = phone->zurufCloudError().value_or(QStringLiteral("an"));
}

} // namespace

const BridgeFeature phoneActions{nullptr, &writeKeys};

} // namespace tavrin
