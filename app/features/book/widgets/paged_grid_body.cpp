#include "features/book/widgets/paged_grid_body.h"

#include "features/book/widgets/centred_message.h"
#include "features/book/widgets/paged_card_grid.h"
#include "presentation/widgets/progress_spinner.h"

#include <QVBoxLayout>

namespace velora {

PagedGridBody::PagedGridBody(int pageSize, QWidget* parent)
    : QStackedWidget(parent) {
    m_loading = new QWidget(this);
    (new QVBoxLayout(m_loading))->addWidget(new ProgressSpinner(m_loading), 0, Qt::AlignCenter);
    m_message = new CentredMessage(QString(), this);
    m_grid = new PagedCardGrid(pageSize, this);
    addWidget(m_loading);
    addWidget(m_message);
    addWidget(m_grid);
}

void PagedGridBody::showLoading() {
    setCurrentWidget(m_loading);
}

void PagedGridBody::showMessage(const QString& text) {
    m_message->setText(text);
    m_message->setAccessibleName(text);
    setCurrentWidget(m_message);
}

void PagedGridBody::showGrid() {
    setCurrentWidget(m_grid);
}

} // namespace velora
