#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace velora {

class AuthProvider;
class BookProvider;
class Carousel;
class CardRowSection;
class ExamProvider;
class HomeHeader;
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
    PullToRefreshArea* scrollArea() const { return m_scroll; }

private:
    void attach();
    void _fetchAfterFirstFrame();
    void _refresh();
    void open(const QString& route);
    void updateHeader();
    void rebuild();
    bool isLoading() const;
    QString rowsKey() const;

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
    QVBoxLayout* m_rowsSlot = nullptr;
    QWidget* m_rowsView = nullptr;
    QList<CardRowSection*> m_rows;
    QString m_rowsKey;
};

} // namespace velora
