/*
 * Defines the categories the header declares. Each string is what QT_LOGGING_RULES matches, so
 * "velora.network.debug=true" affects lcNetwork alone.
 */
#include "core/diagnostics/log_categories.h"

namespace velora {

Q_LOGGING_CATEGORY(lcApp, "velora.app")
Q_LOGGING_CATEGORY(lcNetwork, "velora.network")
Q_LOGGING_CATEGORY(lcAuth, "velora.auth")
Q_LOGGING_CATEGORY(lcUser, "velora.user")
Q_LOGGING_CATEGORY(lcBooks, "velora.books")
Q_LOGGING_CATEGORY(lcReader, "velora.reader")
Q_LOGGING_CATEGORY(lcExams, "velora.exams")
Q_LOGGING_CATEGORY(lcMedia, "velora.media")
Q_LOGGING_CATEGORY(lcContributors, "velora.contributors")
Q_LOGGING_CATEGORY(lcSearch, "velora.search")
Q_LOGGING_CATEGORY(lcStorage, "velora.storage")
Q_LOGGING_CATEGORY(lcUi, "velora.ui")

} // namespace velora
