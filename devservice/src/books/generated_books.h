#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

namespace velora::dev {

// Books made at start instead of read from the data folder, for measuring the reader and for
// books whose pages are not numbered 1 to N. Both belong to the first category of the demo
// data (major 1).
struct GeneratedBook {
    QJsonObject book;
    QJsonArray pages; // in page order
    QJsonArray tableOfContents;
};

class GeneratedBooks {
public:
    static inline const QString kLargeBookId = QStringLiteral("900");
    static inline const QString kTensBookId = QStringLiteral("901");
    static constexpr int kLargeBookPages = 300;
    static constexpr int kTensBookPages = 6;

    // 300 pages of about 7 KB each: paragraphs, a table, a list and a picture of this service.
    static GeneratedBook largeBook(const QString& categoryId);
    // Six short pages numbered 10, 20, ... 60.
    static GeneratedBook tensBook(const QString& categoryId);

    // The HTML of page `number` of the large book (1-based).
    static QString largePage(int number);
};

} // namespace velora::dev
