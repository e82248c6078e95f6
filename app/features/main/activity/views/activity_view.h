#pragma once

#include "data/models/book_model.h"
#include "data/models/book_read_session_model.h"
#include "data/models/exam_model.h"
#include "data/models/exam_submission_model.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

namespace velora {

class AuthProvider;
class BookProvider;
class CardRowSection;
class ExamProvider;
class ListLoadView;
class PullToRefreshArea;

// The second tab ("Aktivitas"): the exams in progress, every book read (newest first) and every
// graded try (newest first), without limits. It loads nothing by itself until pulled down, but
// for the lists that are empty because their load failed.
class ActivityView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Aktivitas");
    static inline const QString kEmptyText = QStringLiteral("Belum ada Aktivitas");
    static constexpr int kSectionGap = 10;
    static inline const QString kSkippedSessionLog =
        QStringLiteral("Peringatan: Sesi tidak ditemukan untuk buku di aktivitas ID: ");

    explicit ActivityView(QWidget* parent = nullptr);

    PullToRefreshArea* scrollArea() const { return m_scroll; }
    // Whether the section view is shown (else the busy, failed or "Belum ada Aktivitas" view).
    bool showsSections() const { return m_showsSections; }
    ListLoadView* listView() const { return m_list; }
    // The sections now shown, top to bottom.
    QList<CardRowSection*> sections() const { return m_sections; }

private:
    // What the sections were drawn from: they are built again only when it changes, so a card
    // busy opening the reader stays the card on screen.
    struct SectionsSource {
        QList<BookModel> books;
        QList<BookReadSessionModel> sessions;
        QList<ExamModel> exams;
        QList<ExamSubmissionModel> submissions;
        QList<ExamModel> inProgress;
        bool operator==(const SectionsSource&) const = default;
    };

    void attach();
    void _refresh();
    void rebuild();
    SectionsSource sectionsSource() const;
    void retryFailedLoads();
    // Loads again the lists that are empty because their load failed.
    void reloadFailedEmptyLists();
    QWidget* buildSectionView();
    CardRowSection* _buildInProgressSection();
    CardRowSection* _buildLastReadSection();

    QPointer<BookProvider> m_books;
    QPointer<ExamProvider> m_exams;
    QPointer<AuthProvider> m_auth;
    PullToRefreshArea* m_scroll = nullptr;
    ListLoadView* m_list = nullptr;
    std::optional<SectionsSource> m_drawnFrom;
    QList<CardRowSection*> m_sections;
    bool m_showsSections = false;
};

} // namespace velora
