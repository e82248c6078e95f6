/*
 * A check box and its plain-text label that together report a doubt flag through a callback,
 * without changing the shown value themselves. A press on the box toggles it through Qt and
 * reports the new state; a press elsewhere reports the opposite of the shown state. The owner
 * shows the result with `setDoubtful`, which reports nothing.
 */
#include "features/exam/widgets/doubt_toggle.h"

#include "presentation/themes/app_theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace velora {

DoubtToggle::DoubtToggle(bool doubtful, std::function<void(bool)> onChange, QWidget* parent)
    : QWidget(parent)
    , m_onChange(std::move(onChange)) {
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(kText);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 12, 8);
    row->setSpacing(4);
    m_box = new QCheckBox(this);
    m_box->setAccessibleName(kText);
    m_box->setChecked(doubtful);
    // `clicked` comes only from the person, not from `setDoubtful`.
    connect(m_box, &QCheckBox::clicked, this, [this](bool checked) { report(checked); });
    row->addWidget(m_box);
    m_text = new QLabel(kText, this);
    m_text->setTextFormat(Qt::PlainText);
    // Presses on the label pass through to this widget, so they count as a tap on the control.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    const AppTheme& theme = AppTheme::current();
    m_text->setFont(theme.font(theme.bodyLarge));
    row->addWidget(m_text);
}

bool DoubtToggle::isDoubtful() const {
    return m_box->isChecked();
}

void DoubtToggle::setDoubtful(bool doubtful) {
    m_box->setChecked(doubtful);
}

void DoubtToggle::mousePressEvent(QMouseEvent* event) {
    // Accepting the press is what makes this widget receive the matching release.
    event->accept();
}

void DoubtToggle::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release inside the widget counts, so dragging off the control cancels the
    // tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // The box is not toggled here: only the reported value flips, and the owner must call
        // `setDoubtful` to show it.
        report(!m_box->isChecked());
    }
}

void DoubtToggle::report(bool doubtful) {
    if (m_onChange) {
        // The callback runs from a local copy, so it stays alive even if running it destroys this
        // widget.
        const std::function<void(bool)> run = m_onChange;
        run(doubtful);
    }
}

} // namespace velora
