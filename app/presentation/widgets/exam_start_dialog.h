#pragma once

#include "data/models/exam_model.h"

class QWidget;

namespace velora {

// The confirmation before a timed exam starts ("Mulai Mengerjakan?"): "Ya" closes it and opens
// the exam page for `exam`, "Tidak" only closes it. Every way into an exam asks it.
void confirmExamStart(const QWidget* context, const ExamModel& exam);

} // namespace velora
