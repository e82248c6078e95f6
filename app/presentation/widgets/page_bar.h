#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace velora {

// The rule of the paged grids: n items in pages of `pageSize`.
struct PagedRange {
    // n over the page size rounded up, kept within 1..9999.
    static int pageCount(qsizetype items, int pageSize);
    // First position shown on page `page` (from 0) and one past the last.
    static qsizetype begin(int page, int pageSize, qsizetype items);
    static qsizetype end(int page, int pageSize, qsizetype items);
};

// The bar under a paged grid: "Prev", "Halaman p / n", "Next", spread across its width. Each
// button is enabled only when there is a page in its direction.
class PageBar : public QWidget {
    Q_OBJECT
public:
    explicit PageBar(QWidget* parent = nullptr);

    // `page` counts from 0.
    void setPage(int page, int pageCount);
    int page() const { return m_page; }
    int pageCount() const { return m_pageCount; }
    QString labelText() const;
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }

Q_SIGNALS:
    void pageRequested(int page);

private:
    int m_page = 0;
    int m_pageCount = 1;
    QPushButton* m_previous = nullptr;
    QLabel* m_label = nullptr;
    QPushButton* m_next = nullptr;
};

} // namespace velora
