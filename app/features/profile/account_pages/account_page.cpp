/*
 * Lays out the shared account page shape: a back-button pattern bar over a body that fills the
 * rest. It calls the subclass hook pageOpened one event-loop turn after construction, but only if
 * the page then stands on its navigator.
 */
#include "features/profile/account_pages/account_page.h"

#include "core/ui/navigator.h"
#include "presentation/widgets/pattern_app_bar.h"

#include <QTimer>
#include <QVBoxLayout>

namespace velora {

AccountPage::AccountPage(const QString& title, QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(title);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_appBar = new PatternAppBar(title, PatternAppBar::Leading::Back, this);
    m_appBar->setTitleStyle(14, QFont::DemiBold);
    m_column->addWidget(m_appBar);
    // A page closed before its first frame starts nothing.
    QTimer::singleShot(0, this, [this]() {
        // A virtual call from this constructor would not reach a subclass's pageOpened; by the
        // next turn the subclass is fully built.
        if (isShown()) {
            pageOpened();
        }
    });
}

QString AccountPage::title() const {
    return m_appBar->title();
}

void AccountPage::setBody(QWidget* body) {
    body->setParent(this);
    m_column->addWidget(body, 1);
}

bool AccountPage::isShown() const {
    const Navigator* navigator = Navigator::of(this);
    return navigator && navigator->contains(this);
}

} // namespace velora
