/*
 * A plain-text edit for the bug report whose font, outline style sheet and fixed height follow the
 * current app theme. These are set in the constructor and set again on every palette or style
 * change. Ctrl held with Return or Enter emits submitRequested instead of starting a new line.
 */
#include "features/profile/bug_report/widgets/report_text_area.h"

#include "presentation/themes/app_theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>

namespace velora {

ReportTextArea::ReportTextArea(const QString& hintText, QWidget* parent)
    : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("reportTextArea"));
    setPlaceholderText(hintText);
    setAccessibleName(hintText);
    // Tab moves the focus on instead of typing a tab character into the report.
    setTabChangesFocus(true);
    refreshFromTheme();
}

void ReportTextArea::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        refreshFromTheme();
    }
}

void ReportTextArea::refreshFromTheme() {
    // setFont and setStyleSheet raise style or palette change events that call back into this
    // method; the guard and the compare-before-set checks stop that from looping.
    if (m_refreshing) {
        return;
    }
    m_refreshing = true;
    const AppTheme& theme = AppTheme::current();
    const QFont themed = theme.font(theme.bodyLarge);
    if (font() != themed) {
        setFont(themed);
    }
    const QString sheet =
        QStringLiteral("QPlainTextEdit#reportTextArea { border: 1px solid #9E9E9E;"
                       " border-radius: 4px; padding: 8px; background: transparent; }"
                       "QPlainTextEdit#reportTextArea:focus { border: 2px solid %1; }")
            .arg(theme.primary.name());
    if (styleSheet() != sheet) {
        setStyleSheet(sheet);
    }
    // Ten lines of text plus the padding and the outline.
    const int lines = QFontMetrics(themed).lineSpacing() * kLines;
    // With a line spacing of 20 and a document margin of 4, the height is 200 + 16 + 4 + 8 = 228:
    // padding and the 2-wide focus outline on both sides.
    setFixedHeight(lines + 2 * 8 + 2 * 2 + static_cast<int>(2 * document()->documentMargin()));
    m_refreshing = false;
}

void ReportTextArea::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Any press with Ctrl held counts, Ctrl+Shift included; everything else reaches the base
    // class.
    if (enter && event->modifiers().testFlag(Qt::ControlModifier)) {
        event->accept();
        Q_EMIT submitRequested();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace velora
