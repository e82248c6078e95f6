/*
 * Converts AttemptStatus to and from its upper-case name. attemptStatusNamed tries each of the
 * three values through attemptStatusName, so the two stay in step. A name that matches none,
 * including one in a different case, gives no value.
 */
#include "domain/entities/attempt_status.h"

namespace velora {

QString attemptStatusName(AttemptStatus status) {
    switch (status) {
    case AttemptStatus::ANSWERED:
        return QStringLiteral("ANSWERED");
    case AttemptStatus::UNANSWERED:
        return QStringLiteral("UNANSWERED");
    case AttemptStatus::DOUBTFUL:
        return QStringLiteral("DOUBTFUL");
    }
    return QString();
}

std::optional<AttemptStatus> attemptStatusNamed(const QString& name) {
    for (AttemptStatus status :
         {AttemptStatus::ANSWERED, AttemptStatus::UNANSWERED, AttemptStatus::DOUBTFUL}) {
        if (attemptStatusName(status) == name) {
            return status;
        }
    }
    return std::nullopt;
}

} // namespace velora
