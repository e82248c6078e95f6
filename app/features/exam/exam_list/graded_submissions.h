#pragma once

#include "data/models/exam_model.h"
#include "data/models/exam_submission_model.h"

#include <QList>
#include <utility>

namespace velora {

// The "Sudah dikerjakan" row: the graded tries, newest `updated_at` first, each with the first
// exam of the list that has its exam id. A try whose exam is not in the list takes no place.
struct GradedSubmissions {
    // Whether any try is graded at all: the row is shown only then, even if no card is left.
    bool anyGraded = false;
    QList<std::pair<ExamModel, ExamSubmissionModel>> cards;

    static GradedSubmissions from(const QList<ExamModel>& exams,
                                  const QList<ExamSubmissionModel>& submissions);
};

} // namespace velora
