#pragma once

// The store's day watch, attached once whichever feature asks first, which also looks again as
// soon as the machine wakes or the user comes back to the application, rather than within the
// minute.

namespace tavrin {

class DayWatch;
class WibbeltStore;

DayWatch& attachDayWatch(WibbeltStore& store);

} // namespace tavrin
