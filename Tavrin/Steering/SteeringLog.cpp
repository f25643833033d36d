/*
 * Defines the category whose "tavrin.steering" name logging rules can filter.
 */
#include "Tavrin/Steering/SteeringLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcSteering, "tavrin.steering")

} // namespace tavrin
