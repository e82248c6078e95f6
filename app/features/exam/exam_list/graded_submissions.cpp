/*
 * Keeps only the graded submissions and orders them newest first. Each is then paired with its
 * exam from the list by exam id, and those without one are dropped.
 */
#include "features/exam/exam_list/graded_submissions.h"

#include <algorithm>

namespace velora {

GradedSubmissions GradedSubmissions::from(const QList<ExamModel>& exams,
                                          const QList<ExamSubmissionModel>& submissions) {
    QList<ExamSubmissionModel> graded;
    for (const ExamSubmissionModel& submission : submissions) {
        if (submission.isGraded()) {
            graded.append(submission);
        }
    }
    // Stable, so tries with equal `updatedAt` keep the order the submissions came in.
    std::stable_sort(graded.begin(), graded.end(),
                     [](const ExamSubmissionModel& a, const ExamSubmissionModel& b) {
                         return a.updatedAt > b.updatedAt;
                     });
    GradedSubmissions result;
    // Set before matching, so a graded try with no exam in the list still counts.
    result.anyGraded = !graded.isEmpty();
    for (const ExamSubmissionModel& submission : graded) {
        const auto exam = std::find_if(exams.begin(), exams.end(), [&](const ExamModel& candidate) {
            return candidate.examId == submission.examId;
        });
        if (exam != exams.end()) {
            result.cards.append({*exam, submission});
        }
    }
    return result;
}

} // namespace velora
