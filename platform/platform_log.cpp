/*
 * Defines the category the header declares, under the name velora.platform.
 */
#include "platform/platform_log.h"

namespace velora {

Q_LOGGING_CATEGORY(lcPlatform, "velora.platform")

} // namespace velora
