#pragma once

#include "data/models/book_model.h"
#include "data/models/table_of_content_model.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace velora {

class BookProvider;
class TocRowButton;

// One top-level entry of a book's table of contents with its children, which show while it is
// expanded. The header is highlighted while the left page of the spread lies in the entry's
// pages or while it is expanded; a child row while the page lies in the child's pages. It
// follows `BookProvider`'s spread.
class CustomAccordion : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 150;
    static constexpr int kHeaderFontSize = 18;
    static constexpr int kChildFontSize = 16;

    // `index` is the entry's position in the book's table of contents. `parent` must lie inside
    // the application's scope for the highlight to follow the spread.
    CustomAccordion(std::function<void()> onTap, std::function<void(int)> onChildTap,
                    TableOfContentModel item, bool isExpanded,
                    std::vector<TableOfContentModel> children, BookModel book, int index,
                    QWidget* parent);

    const TableOfContentModel& item() const { return m_item; }
    int index() const { return m_index; }
    bool isExpanded() const { return m_isExpanded; }
    // Shows or hides the children with a short cross-fade.
    void setExpanded(bool expanded);

    TocRowButton* header() const { return m_header; }
    const QList<TocRowButton*>& childRows() const { return m_childRows; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refreshHighlights();
    void refreshHeaderTrailing();

    std::function<void()> m_onTap;
    std::function<void(int)> m_onChildTap;
    TableOfContentModel m_item;
    bool m_isExpanded;
    std::vector<TableOfContentModel> m_children;
    BookModel m_book;
    int m_index;
    QPointer<BookProvider> m_books;

    TocRowButton* m_header = nullptr;
    QWidget* m_childBox = nullptr;
    QList<TocRowButton*> m_childRows;
    QGraphicsOpacityEffect* m_fade = nullptr;
    QPropertyAnimation* m_fadeAnimation = nullptr;
};

} // namespace velora
