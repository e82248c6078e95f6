#pragma once

class QToolButton;

namespace velora {

class PatternAppBar;

// The white "Daftar Soal" button of the exam pages' title bars, which opens the question drawer.
QToolButton* addQuestionMenuButton(PatternAppBar& appBar);

} // namespace velora
