/*
 * Keeps the spinner page fixed at index 0 and one content widget after it, starting with an empty
 * placeholder; setLoading switches between them.
 */
#include "features/profile/account_pages/loading_switch.h"

#include "presentation/widgets/progress_spinner.h"

#include <QVBoxLayout>

namespace velora {

LoadingSwitch::LoadingSwitch(QWidget* parent)
    : QStackedWidget(parent) {
    auto* spinnerPage = new QWidget(this);
    auto* centre = new QVBoxLayout(spinnerPage);
    m_spinner = new ProgressSpinner(spinnerPage);
    centre->addWidget(m_spinner, 0, Qt::AlignCenter);
    addWidget(spinnerPage);
    m_content = new QWidget(this);
    addWidget(m_content);
}

void LoadingSwitch::setContent(QWidget* content) {
    QWidget* old = m_content;
    m_content = content;
    // The new content is added before the old one is removed, and replaces it on screen only if
    // the old one was showing, so a running load stays on the spinner.
    addWidget(content);
    if (currentWidget() == old) {
        setCurrentWidget(content);
    }
    removeWidget(old);
    // removeWidget does not delete, so the old content is hidden and deleted later.
    old->hide();
    old->deleteLater();
}

void LoadingSwitch::setLoading(bool loading) {
    setCurrentIndex(loading ? 0 : indexOf(m_content));
}

} // namespace velora
