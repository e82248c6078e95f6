#pragma once

#include "data/models/book_category_model.h"
#include "data/models/book_model.h"
#include "data/models/book_read_session_model.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <utility>

class QStackedWidget;
class QVBoxLayout;

namespace velora {

class AuthProvider;
class BookProvider;
class EmptyStateView;
class PatternAppBar;
class PullToRefreshArea;
class RefreshFailedBar;
class RetryMessageView;

// The entry page of the books: the books the student has started (newest reading first), a
// few not started yet, and the first categories of the student's major with a way to all of
// them. Follows the book catalogue of `BookProvider`.
class MainBookView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSectionGap = 15;
    static constexpr int kRecommendedLimit = 5;
    static constexpr int kCategoryLimit = 6;

    explicit MainBookView(QWidget* parent = nullptr);

    // What the sections show, worked out from the catalogue.
    struct Sections {
        QList<std::pair<BookModel, BookReadSessionModel>> lastRead;
        QList<BookModel> recommended;
        QList<BookCategoryModel> categories;
    };
    static Sections sectionsOf(const QList<BookModel>& books,
                               const QList<BookReadSessionModel>& sessions,
                               const QList<BookCategoryModel>& categories,
                               const std::optional<QString>& majorId);

    PullToRefreshArea* scrollArea() const { return m_scroll; }
    // The column of sections now shown; null while the page shows a message instead.
    QWidget* sectionsView() const;
    bool showsSkeleton() const { return m_showsSkeleton; }
    // The failure of the first load with its retry; null unless shown.
    RetryMessageView* failureView() const;
    RefreshFailedBar* refreshFailedBar() const { return m_reloadFailed; }

private:
    void attach();
    void rebuild();
    void showFailure(const QString& sentence);
    // The line above the sections for the first of the page's loads that failed.
    void showReloadFailure();
    QWidget* buildSections(const Sections& sections, bool skeleton);
    QWidget* lastReadSection(const Sections& sections, bool skeleton);
    QWidget* recommendedSection(const Sections& sections, bool skeleton);
    QWidget* categorySection(const Sections& sections, bool skeleton);
    static int categoryCellHeight();
    static QString keyOf(const Sections& sections, bool skeleton, int screenWidth);

    QPointer<BookProvider> m_books;
    QPointer<AuthProvider> m_auth;
    PatternAppBar* m_appBar = nullptr;
    QStackedWidget* m_body = nullptr;
    RetryMessageView* m_loading = nullptr;
    QPointer<RetryMessageView> m_failure;
    RefreshFailedBar* m_reloadFailed = nullptr;
    std::function<void()> m_reloadRetry;
    EmptyStateView* m_empty = nullptr;
    PullToRefreshArea* m_scroll = nullptr;
    QVBoxLayout* m_scrollColumn = nullptr;
    QWidget* m_sections = nullptr;
    bool m_showsSkeleton = false;
    // What the shown column was built from; an unchanged catalogue keeps the cards as they are.
    QString m_shownKey;
};

} // namespace velora
