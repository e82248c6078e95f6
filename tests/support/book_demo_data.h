#pragma once

#include "dev_service.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>

namespace velora::test {

// A copy of the development service's demo data that a test enlarges or trims before the
// service starts: more categories and books for the paged grids, or a major without any.
class BookDemoData {
public:
    static inline const QString kTime = QStringLiteral("2025-01-10T08:00:00.000Z");

    // Copies the demo data; false when it could not.
    bool copyFrom(const QString& sourceDir) {
        if (!m_dir.isValid()) {
            return false;
        }
        QDirIterator files(sourceDir, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString source = files.next();
            const QString target =
                QDir(m_dir.path()).filePath(QDir(sourceDir).relativeFilePath(source));
            QDir().mkpath(QFileInfo(target).path());
            if (!QFile::copy(source, target)) {
                return false;
            }
        }
        return true;
    }

    QString path() const { return m_dir.path(); }

    // A category of `majorId` with the given id and name, without a picture.
    void addCategory(const QString& id, const QString& majorId, const QString& name) {
        editList(QStringLiteral("categories.json"), [&](QJsonArray& list) {
            list.append(QJsonObject{{"book_category_id", id},
                                    {"major_id", majorId},
                                    {"book_category_uuid", QStringLiteral("cat-") + id},
                                    {"book_category_name", name},
                                    {"thumbnail", QJsonValue::Null},
                                    {"is_active", true},
                                    {"created_at", kTime},
                                    {"updated_at", kTime},
                                    {"deleted_at", QJsonValue::Null}});
        });
    }

    // A one-page book of the category, with the cover of the first demo book.
    void addBook(const QString& id, const QString& categoryId, const QString& title) {
        editList(QStringLiteral("books.json"), [&](QJsonArray& list) {
            list.append(QJsonObject{{"book_id", id},
                                    {"author_id", "11"},
                                    {"book_category_id", categoryId},
                                    {"book_uuid", QStringLiteral("book-") + id},
                                    {"book_title", title},
                                    {"slug", QStringLiteral("book-") + id},
                                    {"description", "Buku uji."},
                                    {"thumbnail", "dasar-pemrograman.png"},
                                    {"header_color", "#1C47B4"},
                                    {"header_text_color", "#FFFFFF"},
                                    {"is_active", true},
                                    {"created_at", kTime},
                                    {"updated_at", kTime},
                                    {"deleted_at", QJsonValue::Null}});
        });
        editList(QStringLiteral("pages.json"), [&](QJsonArray& list) {
            list.append(QJsonObject{{"main_content_id", QStringLiteral("9") + id},
                                    {"book_id", id},
                                    {"main_content_uuid", QStringLiteral("page-") + id},
                                    {"content_value", "<p>Halaman uji.</p>"},
                                    {"content_index", 1},
                                    {"page_number", 1},
                                    {"is_active", true},
                                    {"created_at", kTime},
                                    {"updated_at", kTime},
                                    {"deleted_at", QJsonValue::Null}});
        });
    }

    // Adds `html` at the end of the page `pageNumber` of book `bookId`.
    void appendToPage(const QString& bookId, int pageNumber, const QString& html) {
        editList(QStringLiteral("pages.json"), [&](QJsonArray& list) {
            for (qsizetype i = 0; i < list.size(); ++i) {
                QJsonObject page = list.at(i).toObject();
                if (page.value("book_id").toString() == bookId &&
                    page.value("page_number").toInt() == pageNumber) {
                    page.insert("content_value", page.value("content_value").toString() + html);
                    list.replace(i, page);
                }
            }
        });
    }

    // Marks every category of `majorId` inactive, so the service sends neither them nor
    // their books.
    void deactivateCategoriesOf(const QString& majorId) {
        editList(QStringLiteral("categories.json"), [&](QJsonArray& list) {
            for (qsizetype i = 0; i < list.size(); ++i) {
                QJsonObject category = list.at(i).toObject();
                if (category.value("major_id").toString() == majorId) {
                    category.insert("is_active", false);
                    list.replace(i, category);
                }
            }
        });
    }

    // Edits any list of the copy, named by its path in the data folder ("exams.json").
    void editFile(const QString& relativePath, const std::function<void(QJsonArray&)>& edit) {
        QFile file(QDir(m_dir.path()).filePath(relativePath));
        if (!file.open(QIODevice::ReadOnly)) {
            return;
        }
        QJsonArray list = QJsonDocument::fromJson(file.readAll()).array();
        file.close();
        edit(list);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(QJsonDocument(list).toJson());
        }
    }

private:
    void editList(const QString& name, const std::function<void(QJsonArray&)>& edit) {
        editFile(QStringLiteral("books/") + name, edit);
    }

    QTemporaryDir m_dir;
};

} // namespace velora::test
