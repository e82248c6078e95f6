#pragma once

#include <QString>
#include <optional>

namespace velora {

// The state of one answer, sent and stored by its name.
enum class AttemptStatus {
    ANSWERED,   // an option is chosen
    UNANSWERED, // no option is chosen
    DOUBTFUL,   // marked as doubtful, with or without a chosen option
};

QString attemptStatusName(AttemptStatus status);
std::optional<AttemptStatus> attemptStatusNamed(const QString& name);

} // namespace velora
