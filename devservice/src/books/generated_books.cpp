/*
 * Builds two books in memory as JSON records with the same fields as the demo-data files. The
 * first has 300 long HTML pages and the second has six short pages numbered by tens. All text
 * comes from a fixed word list, picked by arithmetic on a seed, so a given page number yields the
 * same HTML on every start. largeBook and tensBook each fill a GeneratedBook with a book record,
 * page records in page order, and table-of-contents entries that point at page numbers the book
 * really has.
 */
#include "books/generated_books.h"

#include <QStringList>

namespace velora::dev {

namespace {

// One fixed timestamp for every created_at and updated_at, so the generated records are the same
// on each start.
const QString kTime = QStringLiteral("2025-01-10T08:00:00.000Z");

// The word pool; every lookup takes an index modulo its size, so words may be added or removed
// without an index going out of range.
const QStringList kWords = {
    QStringLiteral("algoritma"), QStringLiteral("data"),     QStringLiteral("struktur"),
    QStringLiteral("program"),   QStringLiteral("fungsi"),   QStringLiteral("nilai"),
    QStringLiteral("masukan"),   QStringLiteral("keluaran"), QStringLiteral("langkah"),
    QStringLiteral("baca"),      QStringLiteral("sistem"),   QStringLiteral("jaringan"),
    QStringLiteral("tabel"),     QStringLiteral("contoh"),   QStringLiteral("hasil"),
    QStringLiteral("proses"),    QStringLiteral("memori"),   QStringLiteral("variabel")};

const QStringList kPictures = {QStringLiteral("diagram-alir.png"),
                               QStringLiteral("struktur-data.png"),
                               QStringLiteral("basis-data.png")};

// A sentence of `count` words, the same for the same seed.
QString sentence(int seed, int count) {
    QStringList words;
    for (int i = 0; i < count; ++i) {
        // The index mixes seed, position and its square, so neighbouring seeds give different
        // sentences; for seed 0 and three words the indexes are 0, 14 and 30 % 18 = 12.
        words.append(kWords.at((seed * 7 + i * 13 + i * i) % kWords.size()));
    }
    // Capitalises the first word, which needs count of at least 1; the callers here pass 3 to 15.
    words.first()[0] = words.first()[0].toUpper();
    return words.join(QLatin1Char(' ')) + QLatin1Char('.');
}

QString paragraph(int seed) {
    QStringList sentences;
    // Ten sentences whose lengths cycle through 10 to 15 words with (seed + i) % 6; seed 3 gives
    // 13, 14, 15, 10, 11, 12 and so on.
    for (int i = 0; i < 10; ++i) {
        sentences.append(sentence(seed + i, 10 + (seed + i) % 6));
    }
    return QStringLiteral("<p>") + sentences.join(QLatin1Char(' ')) + QStringLiteral("</p>\n");
}

QJsonObject pageRecord(const QString& bookId, int id, int index, int number, const QString& html) {
    return QJsonObject{{"main_content_id", QString::number(id)},
                       {"book_id", bookId},
                       {"main_content_uuid", QStringLiteral("gen-%1-%2").arg(bookId).arg(index)},
                       {"content_value", html},
                       {"content_index", index},
                       {"page_number", number},
                       {"is_active", true},
                       {"created_at", kTime},
                       {"updated_at", kTime},
                       {"deleted_at", QJsonValue::Null}};
}

QJsonObject bookRecord(const QString& id, const QString& categoryId, const QString& title) {
    return QJsonObject{{"book_id", id},
                       {"author_id", QStringLiteral("11")},
                       {"book_category_id", categoryId},
                       {"book_uuid", QStringLiteral("gen-book-") + id},
                       {"book_title", title},
                       {"slug", QStringLiteral("buku-") + id},
                       {"description", QStringLiteral("Buku buatan layanan pengembangan.")},
                       {"thumbnail", QStringLiteral("dasar-pemrograman.png")},
                       {"header_color", QStringLiteral("#1C47B4")},
                       {"header_text_color", QStringLiteral("#FFFFFF")},
                       {"is_active", true},
                       {"created_at", kTime},
                       {"updated_at", kTime},
                       {"deleted_at", QJsonValue::Null}};
}

QJsonObject tocEntry(const QString& id, const QString& title, int page) {
    return QJsonObject{{"table_of_content_id", id}, {"content_value", title},
                       {"partner_reference_id", 0}, {"style_type", QStringLiteral("chapter")},
                       {"page_number", page},       {"style_value", 1},
                       {"children", QJsonArray()}};
}

} // namespace

// Page number feeds every seed: the paragraphs use number*3 plus 0, 1, 7, 9, 2 and 5, the list and
// table use number plus small offsets, so adjacent pages share little text.
QString GeneratedBooks::largePage(int number) {
    QString html = QStringLiteral("<h2>Bagian %1. %2</h2>\n").arg(number).arg(sentence(number, 3));
    html += paragraph(number * 3);
    html += paragraph(number * 3 + 1);
    html += QStringLiteral("<ul>\n");
    for (int i = 0; i < 5; ++i) {
        html += QStringLiteral("<li><strong>%1</strong>: %2</li>\n")
                    .arg(kWords.at((number + i) % kWords.size()), sentence(number + i * 5, 9));
    }
    html += QStringLiteral("</ul>\n<table>\n<tr><th>Langkah</th><th>Masukan</th>"
                           "<th>Keluaran</th></tr>\n");
    for (int row = 1; row <= 6; ++row) {
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>\n")
                    .arg(row)
                    .arg(sentence(number + row, 4), sentence(number * row, 4));
    }
    html += QStringLiteral("</table>\n");
    html += paragraph(number * 3 + 7);
    html += paragraph(number * 3 + 9);
    // The picture path keeps the {{storage_url}} placeholder as written, and the file cycles
    // through three names: page 3 picks the first, page 1 the second.
    html += QStringLiteral("<div class=\"raw-html-embed\"><img src=\"{{storage_url}}storage/images/"
                           "books/thumbnails/%1\" alt=\"Gambar %2\"></div>\n")
                .arg(kPictures.at(number % kPictures.size()))
                .arg(number);
    html += paragraph(number * 3 + 2);
    html += paragraph(number * 3 + 5);
    // The note puts an escaped ampersand inside bold text, so every page carries an HTML entity.
    html += QStringLiteral("<p><em>Catatan</em>: %1 <b>Tom &amp; Jerry</b> %2</p>\n")
                .arg(sentence(number + 11, 12), sentence(number + 17, 12));
    return html;
}

GeneratedBook GeneratedBooks::largeBook(const QString& categoryId) {
    GeneratedBook result;
    result.book = bookRecord(kLargeBookId, categoryId, QStringLiteral("Buku Uji 300 Halaman"));
    // Page ids run 90001 to 90300, and content_index and page_number both equal the loop number,
    // so this book is numbered 1 to 300.
    for (int number = 1; number <= kLargeBookPages; ++number) {
        result.pages.append(
            pageRecord(kLargeBookId, 90000 + number, number, number, largePage(number)));
    }
    // 300 / 30 gives ten chapters, starting at pages 1, 31, 61 and so on up to 271, with entry ids
    // 90000 to 90009.
    for (int chapter = 0; chapter < kLargeBookPages / 30; ++chapter) {
        const int page = chapter * 30 + 1;
        result.tableOfContents.append(tocEntry(QString::number(90000 + chapter),
                                               QStringLiteral("Bab %1").arg(chapter + 1), page));
    }
    return result;
}

GeneratedBook GeneratedBooks::tensBook(const QString& categoryId) {
    GeneratedBook result;
    result.book = bookRecord(kTensBookId, categoryId, QStringLiteral("Buku Bernomor Puluhan"));
    // content_index stays 1 to 6 while page_number is ten times it, so the six pages are numbered
    // 10 to 60, with ids 91001 to 91006.
    for (int index = 1; index <= kTensBookPages; ++index) {
        const int number = index * 10;
        result.pages.append(pageRecord(
            kTensBookId, 91000 + index, index, number,
            QStringLiteral("<h2>Halaman %1</h2><p>%2</p>").arg(number).arg(sentence(index, 12))));
    }
    // The only entry points at page 10, the first page, because this book has no page 1.
    result.tableOfContents.append(tocEntry(QStringLiteral("91000"), QStringLiteral("Bab 1"), 10));
    return result;
}

} // namespace velora::dev
