/*
 * Lays out a grey line, the word and a second grey line in a row. Both lines get stretch 1, so
 * they share equally whatever width the word leaves.
 */
#include "features/auth/sign_in/widgets/or_separator.h"

#include "presentation/widgets/themed_label.h"

#include <QFrame>
#include <QHBoxLayout>

namespace velora {

namespace {
QFrame* greyLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    // A fixed height of 1 with expanding width turns the frame into a horizontal rule.
    line->setFixedHeight(1);
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    line->setStyleSheet(QStringLiteral("background: #9E9E9E; border: none;"));
    return line;
}
} // namespace

OrSeparator::OrSeparator(QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(greyLine(this), 1, Qt::AlignVCenter);
    auto* word = new ThemedLabel(
        kText,
        [](const AppTheme&) {
            // The style ignores the theme, so the word stays the same grey as the lines in light
            // and dark modes.
            return TextStyle{QColor(0xFF9E9E9E), 14, QFont::Normal};
        },
        this);
    row->addWidget(word, 0, Qt::AlignVCenter);
    row->addWidget(greyLine(this), 1, Qt::AlignVCenter);
}

} // namespace velora
