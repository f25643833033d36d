#include "Tavrin/Callouts/Views/CalloutViews.h"

#include "Tavrin/Callouts/Views/ParaViews.h"
#include "Tavrin/Callouts/Views/VaultViews.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"

namespace tavrin {

void registerCalloutViews(MainRegistry& registry)
{
    registerParaViews(registry);
    registerVaultViews(registry);
}

} // namespace tavrin
