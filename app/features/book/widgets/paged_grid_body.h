#pragma once

#include <QStackedWidget>

namespace velora {

class CentredMessage;
class PagedCardGrid;

// The body of a book page that pages through cards: a spinner while the first load runs, one
// centred message (an error, "nothing found"), or the paged grid.
class PagedGridBody : public QStackedWidget {
    Q_OBJECT
public:
    explicit PagedGridBody(int pageSize, QWidget* parent = nullptr);

    PagedCardGrid* grid() const { return m_grid; }

    void showLoading();
    void showMessage(const QString& text);
    void showGrid();

private:
    QWidget* m_loading = nullptr;
    CentredMessage* m_message = nullptr;
    PagedCardGrid* m_grid = nullptr;
};

} // namespace velora
