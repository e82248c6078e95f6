/*
 * Stores an owed finish as six strings under one preference key, in the order save() writes them,
 * and load() reads them back by position.
 */
#include "presentation/providers/owed_exam_finish.h"

#include "core/storage/preferences.h"

#include <QStringList>

namespace velora {

namespace {
constexpr int kFieldCount = 6;
}

std::optional<OwedExamFinish> OwedExamFinish::load() {
    const std::optional<QStringList> fields = Preferences::instance().getStringList(kPreferenceKey);
    // A missing key or a list of any other length counts as no owed finish.
    if (!fields || fields->size() != kFieldCount) {
        return std::nullopt;
    }
    OwedExamFinish owed;
    owed.userId = fields->at(0);
    owed.submissionId = fields->at(1);
    owed.submissionUuid = fields->at(2);
    owed.sessionUuid = fields->at(3);
    owed.sessionStartedAt = QDateTime::fromString(fields->at(4), Qt::ISODateWithMs);
    owed.closedAt = QDateTime::fromString(fields->at(5), Qt::ISODateWithMs);
    // The user and submission ids may be empty, but both uuids must be present and both times must
    // parse.
    if (owed.submissionUuid.isEmpty() || owed.sessionUuid.isEmpty() ||
        !owed.sessionStartedAt.isValid() || !owed.closedAt.isValid()) {
        return std::nullopt;
    }
    return owed;
}

void OwedExamFinish::save() const {
    // Times are written in UTC with milliseconds, the form load() parses back.
    Preferences::instance().setStringList(kPreferenceKey,
                                          {userId, submissionId, submissionUuid, sessionUuid,
                                           sessionStartedAt.toUTC().toString(Qt::ISODateWithMs),
                                           closedAt.toUTC().toString(Qt::ISODateWithMs)});
}

void OwedExamFinish::clear() {
    Preferences::instance().remove(kPreferenceKey);
}

} // namespace velora
