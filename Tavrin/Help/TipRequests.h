#pragma once

// What the tray panel asks of the help about the tip it shows: opening the tip's feature in its
// place (which counts it discovered) and hiding the tip for good. The panel finds the requests
// behind the help's door (TipDoor) and never reaches its host.

#include <QString>

namespace tavrin {

class TipRequests {
public:
    // Marks the feature of that id discovered and opens its place; nothing for an unknown id.
    virtual void openTip(const QString& feature) = 0;
    // Never shows the tip of that feature again.
    virtual void hideTip(const QString& feature) = 0;

protected:
    TipRequests() = default;
    ~TipRequests() = default;
    TipRequests(const TipRequests&) = default;
    TipRequests& operator=(const TipRequests&) = default;
};

} // namespace tavrin
