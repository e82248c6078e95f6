#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace velora {

// A finish the student asked for whose closing on the service may not have got through (the
// window went while it ran): kept in the preferences until the service has closed and
// submitted the try, and run again at the next start. Closing and submitting again is
// harmless on the service.
struct OwedExamFinish {
    static inline const QString kPreferenceKey = QStringLiteral("owed_exam_finish");

    QString userId;
    QString submissionId;
    QString submissionUuid;
    QString sessionUuid;
    QDateTime sessionStartedAt;
    QDateTime closedAt; // when the student finished: the end the session is closed with

    static std::optional<OwedExamFinish> load();
    void save() const;
    static void clear();
};

} // namespace velora
