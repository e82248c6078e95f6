#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace velora {

class BookProvider;
class CardRowSection;
class ExamProvider;
class PullToRefreshArea;

// The second tab ("Aktivitas"): the exams in progress, every book read (newest first) and every
// graded try (newest first), without limits. It loads nothing by itself until pulled down.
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
    // Whether the section view is shown (else the "Belum ada Aktivitas" view).
    bool showsSections() const { return m_showsSections; }
    // The sections now shown, top to bottom.
    QList<CardRowSection*> sections() const { return m_sections; }

private:
    void attach();
    void _refresh();
    void rebuild();
    QWidget* buildSectionView();
    CardRowSection* _buildInProgressSection();
    CardRowSection* _buildLastReadSection();

    QPointer<BookProvider> m_books;
    QPointer<ExamProvider> m_exams;
    PullToRefreshArea* m_scroll = nullptr;
    QList<CardRowSection*> m_sections;
    bool m_showsSections = false;
};

} // namespace velora
