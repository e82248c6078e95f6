#pragma once

#include "data/models/book_model.h"
#include "data/models/book_read_session_model.h"
#include "data/models/exam_model.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace velora {

class AuthProvider;
class BookProvider;
class Carousel;
class CardRowSection;
class ExamProvider;
class HomeHeader;
class ListLoadView;
class MediaProvider;
class MenuButton;
class PullToRefreshArea;
class UserProvider;

// The first tab ("Beranda"): the header with the bell and the search box, the menu, the banner
// carousel and the rows that lead back into the material. It holds no data: it follows the
// session, account, book, exam and banner state and redraws when any of them notifies.
class HomeView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRegionGap = 20;
    static constexpr qsizetype kLastReadLimit = 5;
    static constexpr qsizetype kRowLimit = 10;
    static inline const QString kSkippedSessionLog =
        QStringLiteral("Peringatan: Sesi tidak ditemukan untuk buku terakhir dibaca ID: ");

    explicit HomeView(QWidget* parent = nullptr);

    HomeHeader* header() const { return m_header; }
    QList<MenuButton*> menuButtons() const { return m_menuButtons; }
    // Null while there are no banners.
    Carousel* carousel() const { return m_carousel; }
    // The rows now shown, top to bottom.
    QList<CardRowSection*> rows() const { return m_rows; }
    // The place of the rows: busy, failed with "Coba Lagi", or the rows (with a line above them
    // when reloading them failed).
    ListLoadView* rowsView() const { return m_list; }
    PullToRefreshArea* scrollArea() const { return m_scroll; }

private:
    // What the rows were drawn from: a change of any field a card shows redraws them.
    struct RowsSource {
        QList<BookModel> books;
        QList<BookReadSessionModel> sessions;
        QList<ExamModel> exams;
        QList<ExamModel> inProgress;
        bool operator==(const RowsSource&) const = default;
    };

    void attach();
    void _fetchAfterFirstFrame();
    void _refresh();
    void open(const QString& route);
    void updateHeader();
    void rebuild();
    bool isLoading() const;
    RowsSource rowsSource() const;
    void retryFailedLoads();
    // Loads again the lists that are empty because their load failed.
    void reloadFailedEmptyLists();

    QWidget* _buildHeader();
    QWidget* _buildMenu();
    void _buildCarousel();
    CardRowSection* _buildLastReadSection();
    CardRowSection* _buildRecommendedBookSection();
    CardRowSection* _buildRecommendedExamSection();
    CardRowSection* _buildInProgressExamSection();

    QPointer<AuthProvider> m_auth;
    QPointer<UserProvider> m_user;
    QPointer<BookProvider> m_books;
    QPointer<ExamProvider> m_exams;
    QPointer<MediaProvider> m_media;

    PullToRefreshArea* m_scroll = nullptr;
    HomeHeader* m_header = nullptr;
    QList<MenuButton*> m_menuButtons;
    QVBoxLayout* m_carouselSlot = nullptr;
    Carousel* m_carousel = nullptr;
    ListLoadView* m_list = nullptr;
    QList<CardRowSection*> m_rows;
    std::optional<RowsSource> m_drawnFrom;
};

} // namespace velora
