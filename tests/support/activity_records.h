/*
 * Builds JSON records for the demo student in the form the development service stores them, one
 * function per record kind. Each builder fixes the owner fields to user 1 or major 1. It derives
 * the uuid, and for exams the slug, from the id, so records built with distinct ids never clash.
 * Every timestamp is kTime except the `updatedAt` a caller passes, which is what decides the order
 * the pages list records in. Records are meant to be combined: a submission names an exam by
 * `examId`, and an exam session names a submission by `submissionId`.
 */
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace velora::test {

// Records of the demo student (user 1, major 1) in the development service's data form, for
// tests that shape what the home and activity pages list.
namespace activity_records {

// One fixed instant for every created, started and finished time. Only the passed `updatedAt`
// values differ between records, so any ordering a test sees comes from those alone.
inline const QString kTime = QStringLiteral("2025-01-10T08:00:00.000Z");

// A reading session of book `bookId`, last saved at `updatedAt` (ISO-8601).
inline QJsonObject readSession(int id, const QString& bookId, const QString& updatedAt) {
    // The numeric id is written as a string, like the service's other ids. The uuid repeats it, so
    // readSession(3, ...) gets "session-3" and two sessions with the same id would share a uuid.
    return QJsonObject{{"book_read_session_id", QString::number(id)},
                       {"book_id", bookId},
                       {"user_id", "1"},
                       {"book_read_session_uuid", QStringLiteral("session-%1").arg(id)},
                       {"current_page_number", 1},
                       {"created_at", kTime},
                       {"updated_at", updatedAt},
                       {"deleted_at", QJsonValue::Null}};
}

// An active exam of major 1, created by user 1, with a duration of 30 and no thumbnail. Its uuid
// and slug are both "exam-" plus the id, so exam("7", ...) gives "exam-7" for each.
inline QJsonObject exam(const QString& id, const QString& name) {
    return QJsonObject{{"exam_id", id},
                       {"major_id", "1"},
                       {"created_by_id", "1"},
                       {"exam_uuid", QStringLiteral("exam-") + id},
                       {"exam_name", name},
                       {"slug", QStringLiteral("exam-") + id},
                       {"exam_type", "Paket A"},
                       {"exam_duration", 30},
                       {"exam_thumbnail", QJsonValue::Null},
                       {"is_active", true},
                       {"created_at", kTime},
                       {"updated_at", kTime},
                       {"deleted_at", QJsonValue::Null}};
}

// A try at `examId`; `grade` "" for one not yet graded.
inline QJsonObject submission(const QString& id, const QString& examId, const QString& grade,
                              const QString& updatedAt) {
    // The score follows the grade alone: 0 when `grade` is empty, so the try reads as ungraded; 3
    // for any grade given, whatever its letter.
    return QJsonObject{{"exam_submission_id", id},
                       {"user_id", "1"},
                       {"exam_id", examId},
                       {"exam_submission_uuid", QStringLiteral("submission-") + id},
                       {"submission_score", grade.isEmpty() ? 0 : 3},
                       {"submission_grade", grade},
                       {"created_at", kTime},
                       {"updated_at", updatedAt},
                       {"deleted_at", QJsonValue::Null}};
}

// Only `running` varies between sessions. Start and finish are both kTime even for a running
// session, so a test can't tell running from finished by the timestamps.
inline QJsonObject examSession(const QString& id, const QString& submissionId, bool running) {
    return QJsonObject{{"exam_session_id", id},
                       {"exam_submission_id", submissionId},
                       {"exam_session_uuid", QStringLiteral("exam-session-") + id},
                       {"is_running", running},
                       {"session_started_at", kTime},
                       {"session_finished_at", kTime},
                       {"created_at", kTime},
                       {"updated_at", kTime},
                       {"deleted_at", QJsonValue::Null}};
}

} // namespace activity_records

} // namespace velora::test
