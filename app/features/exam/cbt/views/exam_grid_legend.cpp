/*
 * Builds the colour key for the exam page's question grid, three entries for answered, not
 * answered and doubtful questions, parented to `parent`.
 */
#include "features/exam/cbt/views/exam_grid_legend.h"

#include "features/exam/widgets/color_legend.h"

namespace velora {

ColorLegend* examGridLegend(QWidget* parent) {
    return new ColorLegend({{QColor(0xFF4361AD), QStringLiteral("Sudah dijawab"), false},
                            {QColor(0xFFEEEEEC), QStringLiteral("Belum dijawab"), true},
                            {QColor(0xFFFF6E31), QStringLiteral("Ragu Ragu"), false}},
                           parent);
}

} // namespace velora
