#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

namespace velora::dev {

class MajorCatalogue;
class PictureFolder;
struct GeneratedBook;

// The books of the demo data: categories per major, books per category, and each book's pages
// (numbered 1..N), table of contents and bibliography. Inactive categories and books are never
// served. Loading checks what the client relies on and refuses data that breaks it.
class BookCatalogue {
public:
    bool load(const QString& folder, const MajorCatalogue& majors, const PictureFolder& thumbnails,
              QString* error);

    // Adds a book made at start; its pages may carry any distinct numbers.
    void addGenerated(const GeneratedBook& generated);

    QJsonArray activeCategories() const;
    // Books of the active categories of the major, each with "total_pages" as text.
    QJsonArray activeBooksOfMajor(const QString& majorId) const;
    bool isActiveBook(const QString& bookId) const;

    QJsonArray pagesOf(const QString& bookId) const;
    QJsonArray tableOfContentsOf(const QString& bookId) const;
    QJsonArray bibliographyOf(const QString& bookId) const;

private:
    bool loadCategories(const QString& folder, const MajorCatalogue& majors,
                        const PictureFolder& thumbnails, QString* error);
    bool loadBooks(const QString& folder, const PictureFolder& thumbnails, QString* error);
    bool loadPages(const QString& folder, QString* error);
    bool loadTableOfContents(const QString& folder, QString* error);
    bool loadBibliography(const QString& folder, QString* error);
    bool checkEntry(const QJsonObject& entry, const QString& bookId, QString* error) const;
    const QJsonObject* categoryOf(const QJsonObject& book) const;

    QList<QJsonObject> m_categories;
    QList<QJsonObject> m_books;
    QHash<QString, QJsonArray> m_pages;
    QHash<QString, QSet<qint64>> m_pageNumbers;
    QHash<QString, QJsonArray> m_tableOfContents;
    QHash<QString, QJsonArray> m_bibliography;
};

} // namespace velora::dev
