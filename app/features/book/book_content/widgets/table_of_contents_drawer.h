#pragma once

#include "data/models/book_model.h"
#include "data/models/table_of_content_model.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QVBoxLayout;
class QWidget;

namespace velora {

class BookProvider;
class CustomAccordion;
class SideDrawer;

// The reader's table of contents in a drawer on the left: one accordion per top-level entry of
// the book, each open or closed as the book state says. A tap on an entry with children opens
// or closes it and keeps the drawer open; a tap on a leaf entry or a child moves to its spread
// and closes the drawer.
class TableOfContentsDrawer : public QObject {
    Q_OBJECT
public:
    TableOfContentsDrawer(const QString& title, BookModel book, QWidget* reader);

    SideDrawer* drawer() const { return m_drawer; }
    const QList<CustomAccordion*>& entries() const { return m_entries; }
    // Brings the entries in line with `books`: made anew when its table changed, each open or
    // closed as its flag says.
    void sync(BookProvider& books);

private:
    void rebuildEntries();
    void openEntry(const TableOfContentModel& entry, int index);
    void openChild(const TableOfContentModel& entry, int childIndex);

    BookModel m_book;
    QPointer<BookProvider> m_books;
    SideDrawer* m_drawer = nullptr;
    QVBoxLayout* m_column = nullptr;
    QList<TableOfContentModel> m_toc;
    bool m_built = false;
    QList<CustomAccordion*> m_entries;
};

} // namespace velora
