/*
 * Defines, once for all users, the category the header declares.
 */
#include "Tavrin/Cloudflare/CloudflareLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcCloudflare, "tavrin.cloudflare")

} // namespace tavrin
