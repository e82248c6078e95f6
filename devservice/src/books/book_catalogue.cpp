/*
 * Loads a read-only book catalogue from five JSON files in one folder and answers queries on it.
 * load reads categories, books, pages, table of contents and bibliography in that order and stops
 * at the first failure. The order matters because each step checks its records against what
 * earlier steps kept: books need a known category, table-of-contents entries need the book's page
 * numbers, and bibliography entries need a book with pages. Records are kept as the JSON objects
 * they were read as, and the queries filter on the is_active flags of books and their categories.
 */
#include "books/book_catalogue.h"

#include "books/generated_books.h"

#include "core/identifier_rules.h"
#include "core/iso_time.h"
#include "core/json_data_file.h"
#include "majors/major_catalogue.h"
#include "routes/picture_folder.h"

#include <algorithm>

namespace velora::dev {

namespace {

const QString kBookId = QStringLiteral("book_id");
const QString kCategoryId = QStringLiteral("book_category_id");
const QString kIsActive = QStringLiteral("is_active");
const QString kPageNumber = QStringLiteral("page_number");

// Every listed key must hold a JSON string. An empty string passes, but a number or null does not.
bool hasStrings(const QJsonObject& record, std::initializer_list<const char*> keys) {
    return std::all_of(keys.begin(), keys.end(), [&](const char* key) {
        return record.value(QLatin1String(key)).isString();
    });
}

// deleted_at must be present and null. An absent key reads as undefined, not null, so a record
// without deleted_at is refused.
bool hasTimes(const QJsonObject& record) {
    return fromIso(record.value(QStringLiteral("created_at")).toString()) &&
           fromIso(record.value(QStringLiteral("updated_at")).toString()) &&
           record.value(QStringLiteral("deleted_at")).isNull();
}

// toInteger gives 0 for a double with a fraction, so 4.0 passes while 4.5 is compared against 0
// and fails. Strings and booleans fail isDouble.
bool isWholeNumber(const QJsonValue& value) {
    return value.isDouble() && value.toDouble() == static_cast<double>(value.toInteger());
}

// An empty name means no picture and is always accepted.
bool pictureKnown(const QString& name, const PictureFolder& thumbnails) {
    return name.isEmpty() || thumbnails.contains(name);
}

} // namespace

bool BookCatalogue::load(const QString& folder, const MajorCatalogue& majors,
                         const PictureFolder& thumbnails, QString* error) {
    return loadCategories(folder, majors, thumbnails, error) &&
           loadBooks(folder, thumbnails, error) && loadPages(folder, error) &&
           loadTableOfContents(folder, error) && loadBibliography(folder, error);
}

// Category ids must be unique and the major must have a name in the major catalogue. Unlike a
// book's thumbnail, a category's may be null. is_active only has to be a boolean, so inactive
// categories are kept.
bool BookCatalogue::loadCategories(const QString& folder, const MajorCatalogue& majors,
                                   const PictureFolder& thumbnails, QString* error) {
    const auto list = JsonDataFile::readList(folder, QStringLiteral("categories.json"), error);
    if (!list) {
        return false;
    }
    QSet<QString> ids;
    for (const QJsonValue& item : *list) {
        const QJsonObject record = item.toObject();
        const QString id = record.value(kCategoryId).toString();
        const QJsonValue thumbnail = record.value(QStringLiteral("thumbnail"));
        const bool valid =
            isCanonicalDecimal(id) && !ids.contains(id) &&
            hasStrings(record, {"major_id", "book_category_uuid", "book_category_name"}) &&
            !majors.nameOf(record.value(QStringLiteral("major_id")).toString()).isEmpty() &&
            isUrlSafe(record.value(QStringLiteral("book_category_uuid")).toString()) &&
            (thumbnail.isNull() ||
             (thumbnail.isString() && pictureKnown(thumbnail.toString(), thumbnails))) &&
            record.value(kIsActive).isBool() && hasTimes(record);
        if (!valid) {
            *error = QStringLiteral("categories.json: category \"%1\" is incomplete, repeated, of "
                                    "an unknown major or names a missing picture")
                         .arg(id);
            return false;
        }
        ids.insert(id);
        m_categories.append(record);
    }
    return true;
}

// Runs after loadCategories, since categoryOf only finds categories already kept. A book's
// thumbnail must be a string, either empty or a known picture.
bool BookCatalogue::loadBooks(const QString& folder, const PictureFolder& thumbnails,
                              QString* error) {
    const auto list = JsonDataFile::readList(folder, QStringLiteral("books.json"), error);
    if (!list) {
        return false;
    }
    QSet<QString> ids;
    for (const QJsonValue& item : *list) {
        const QJsonObject record = item.toObject();
        const QString id = record.value(kBookId).toString();
        const bool valid =
            isCanonicalDecimal(id) && !ids.contains(id) && categoryOf(record) &&
            hasStrings(record, {"author_id", "book_uuid", "book_title", "slug", "description",
                                "thumbnail", "header_color", "header_text_color"}) &&
            isUrlSafe(record.value(QStringLiteral("book_uuid")).toString()) &&
            pictureKnown(record.value(QStringLiteral("thumbnail")).toString(), thumbnails) &&
            record.value(kIsActive).isBool() && hasTimes(record);
        if (!valid) {
            *error = QStringLiteral("books.json: book \"%1\" is incomplete, repeated, of an "
                                    "unknown category or names a missing picture")
                         .arg(id);
            return false;
        }
        ids.insert(id);
        m_books.append(record);
    }
    return true;
}

// Pages are grouped by book_id, then each kept book's pages are sorted and checked. Unlike
// categories and books, a page must have is_active true, and a false or non-boolean value fails
// because toBool gives false for both.
bool BookCatalogue::loadPages(const QString& folder, QString* error) {
    const auto list = JsonDataFile::readList(folder, QStringLiteral("pages.json"), error);
    if (!list) {
        return false;
    }
    QHash<QString, QList<QJsonObject>> byBook;
    for (const QJsonValue& item : *list) {
        const QJsonObject record = item.toObject();
        const QString id = record.value(QStringLiteral("main_content_id")).toString();
        const bool valid = isCanonicalDecimal(id) &&
                           hasStrings(record, {"book_id", "main_content_uuid", "content_value"}) &&
                           isWholeNumber(record.value(QStringLiteral("content_index"))) &&
                           isWholeNumber(record.value(kPageNumber)) &&
                           record.value(kIsActive).toBool() && hasTimes(record);
        if (!valid) {
            *error = QStringLiteral("pages.json: page \"%1\" is incomplete or inactive").arg(id);
            return false;
        }
        byBook[record.value(kBookId).toString()].append(record);
    }
    // take removes each book's pages from the map, so whatever is left afterwards belongs to no
    // kept book.
    for (const QJsonObject& book : std::as_const(m_books)) {
        const QString bookId = book.value(kBookId).toString();
        QList<QJsonObject> pages = byBook.take(bookId);
        std::sort(pages.begin(), pages.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a.value(kPageNumber).toInteger() < b.value(kPageNumber).toInteger();
        });
        QJsonArray ordered;
        // After sorting, the page at index i must be numbered i+1. For example, pages 1, 2, 4 fail
        // at the third page, which should be 3, and a repeated 1, 1 fails at the second.
        for (qsizetype i = 0; i < pages.size(); ++i) {
            // The client saves and restores progress by page number, so 1..N without gaps.
            if (pages.at(i).value(kPageNumber).toInteger() != i + 1) {
                *error = QStringLiteral("pages.json: the pages of book \"%1\" are not numbered "
                                        "1 to %2")
                             .arg(bookId)
                             .arg(pages.size());
                return false;
            }
            ordered.append(pages.at(i));
            m_pageNumbers[bookId].insert(i + 1);
        }
        // A book with no pages is refused, so every kept book has at least page 1.
        if (ordered.isEmpty()) {
            *error = QStringLiteral("pages.json: book \"%1\" has no pages").arg(bookId);
            return false;
        }
        m_pages.insert(bookId, ordered);
    }
    // Only the first leftover book id is named in the error.
    if (!byBook.isEmpty()) {
        *error = QStringLiteral("pages.json: pages of unknown book \"%1\"")
                     .arg(byBook.constBegin().key());
        return false;
    }
    return true;
}

// Children are checked recursively against the same book, so nested entries need no book_id of
// their own. A missing page_number reads as 0, which is never among 1..N, so it fails just like a
// page the book lacks.
bool BookCatalogue::checkEntry(const QJsonObject& entry, const QString& bookId,
                               QString* error) const {
    const QString id = entry.value(QStringLiteral("table_of_content_id")).toString();
    const bool valid = isCanonicalDecimal(id) &&
                       hasStrings(entry, {"content_value", "style_type"}) &&
                       isWholeNumber(entry.value(QStringLiteral("partner_reference_id"))) &&
                       isWholeNumber(entry.value(QStringLiteral("style_value"))) &&
                       m_pageNumbers.value(bookId).contains(entry.value(kPageNumber).toInteger()) &&
                       entry.value(QStringLiteral("children")).isArray();
    if (!valid) {
        *error = QStringLiteral("table_of_contents.json: entry \"%1\" of book \"%2\" is "
                                "incomplete or names a page the book does not have")
                     .arg(id, bookId);
        return false;
    }
    for (const QJsonValue& child : entry.value(QStringLiteral("children")).toArray()) {
        if (!checkEntry(child.toObject(), bookId, error)) {
            return false;
        }
    }
    return true;
}

bool BookCatalogue::loadTableOfContents(const QString& folder, QString* error) {
    const auto list =
        JsonDataFile::readList(folder, QStringLiteral("table_of_contents.json"), error);
    if (!list) {
        return false;
    }
    for (const QJsonValue& item : *list) {
        const QJsonObject entry = item.toObject();
        const QString bookId = entry.value(kBookId).toString();
        // This checks m_pages rather than m_books. Because loadPages already refused any book
        // without pages, both hold the same ids at this point.
        if (!m_pages.contains(bookId)) {
            *error = QStringLiteral("table_of_contents.json: unknown book \"%1\"").arg(bookId);
            return false;
        }
        if (!checkEntry(entry, bookId, error)) {
            return false;
        }
        m_tableOfContents[bookId].append(entry);
    }
    return true;
}

bool BookCatalogue::loadBibliography(const QString& folder, QString* error) {
    const auto list = JsonDataFile::readList(folder, QStringLiteral("bibliographies.json"), error);
    if (!list) {
        return false;
    }
    for (const QJsonValue& item : *list) {
        const QJsonObject record = item.toObject();
        const QString id = record.value(QStringLiteral("bibliography_id")).toString();
        const QString bookId = record.value(kBookId).toString();
        // The book must have pages, and is_active only needs to be a boolean.
        const bool valid =
            isCanonicalDecimal(id) && m_pages.contains(bookId) &&
            hasStrings(record, {"bibliography_uuid", "content_value", "source_url"}) &&
            isWholeNumber(record.value(QStringLiteral("content_index"))) &&
            record.value(kIsActive).isBool() && hasTimes(record);
        if (!valid) {
            *error = QStringLiteral("bibliographies.json: entry \"%1\" is incomplete or of an "
                                    "unknown book")
                         .arg(id);
            return false;
        }
        // Entries stay in file order, since content_index is checked but not used for sorting.
        m_bibliography[bookId].append(record);
    }
    return true;
}

// Takes the generated book, pages and table of contents as they are, without the checks load
// applies. Page numbers are collected from the pages so later lookups against m_pageNumbers see
// them. For an id already present, m_pages and m_tableOfContents are replaced, while m_books is
// always appended to.
void BookCatalogue::addGenerated(const GeneratedBook& generated) {
    const QString bookId = generated.book.value(kBookId).toString();
    m_books.append(generated.book);
    m_pages.insert(bookId, generated.pages);
    for (const QJsonValue& page : generated.pages) {
        m_pageNumbers[bookId].insert(page.toObject().value(kPageNumber).toInteger());
    }
    m_tableOfContents.insert(bookId, generated.tableOfContents);
}

// A linear search by book_category_id. The result points at an element of m_categories, or is
// nullptr when no category matches.
const QJsonObject* BookCatalogue::categoryOf(const QJsonObject& book) const {
    const QString categoryId = book.value(kCategoryId).toString();
    for (const QJsonObject& category : m_categories) {
        if (category.value(kCategoryId).toString() == categoryId) {
            return &category;
        }
    }
    return nullptr;
}

QJsonArray BookCatalogue::activeCategories() const {
    QJsonArray active;
    for (const QJsonObject& category : m_categories) {
        if (category.value(kIsActive).toBool()) {
            active.append(category);
        }
    }
    return active;
}

// A book is listed only when both it and its category are active and the category's major matches.
// total_pages is added as a string count, for example "12" for twelve pages.
QJsonArray BookCatalogue::activeBooksOfMajor(const QString& majorId) const {
    QJsonArray books;
    for (const QJsonObject& book : m_books) {
        const QJsonObject* category = categoryOf(book);
        if (!book.value(kIsActive).toBool() || !category->value(kIsActive).toBool() ||
            category->value(QStringLiteral("major_id")).toString() != majorId) {
            continue;
        }
        QJsonObject record = book;
        record.insert(QStringLiteral("total_pages"),
                      QString::number(m_pages.value(book.value(kBookId).toString()).size()));
        books.append(record);
    }
    return books;
}

// Stops at the first book with that id and returns false for an unknown id.
bool BookCatalogue::isActiveBook(const QString& bookId) const {
    for (const QJsonObject& book : m_books) {
        if (book.value(kBookId).toString() == bookId) {
            return book.value(kIsActive).toBool() && categoryOf(book)->value(kIsActive).toBool();
        }
    }
    return false;
}

// QHash::value gives an empty array for an unknown id, so this method and the two below return the
// same result for an unknown book as for one without entries.
QJsonArray BookCatalogue::pagesOf(const QString& bookId) const {
    return m_pages.value(bookId);
}

QJsonArray BookCatalogue::tableOfContentsOf(const QString& bookId) const {
    return m_tableOfContents.value(bookId);
}

QJsonArray BookCatalogue::bibliographyOf(const QString& bookId) const {
    return m_bibliography.value(bookId);
}

} // namespace velora::dev
