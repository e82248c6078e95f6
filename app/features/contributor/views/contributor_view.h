#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace velora {

class ContributorProvider;
class ContributorSection;
class ListLoadView;
class PatternAppBar;

// The contributors tab: the lecturer team and the product team one below the other, each with
// a row of cards. A list that could not be loaded shows its failure under the title bar, with
// "Coba Lagi".
class ContributorView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Tim Kontributor");
    static inline const QString kSearchName = QStringLiteral("Cari");
    static inline const QString kSearchIcon = QStringLiteral("assets/icons/search.png");

    explicit ContributorView(QWidget* parent = nullptr);

    PatternAppBar* appBar() const { return m_appBar; }
    // The place of the teams: busy, failed or the sections.
    ListLoadView* listView() const { return m_list; }
    // What is on screen now; null when not shown.
    ContributorSection* lecturerSection() const { return sectionsShown() ? m_lecturers : nullptr; }
    ContributorSection* veloraSection() const { return sectionsShown() ? m_velora : nullptr; }

private:
    void attach();
    void rebuild();
    void buildFrame();
    bool sectionsShown() const;

    QPointer<ContributorProvider> m_provider;
    PatternAppBar* m_appBar = nullptr;
    ListLoadView* m_list = nullptr;
    ContributorSection* m_lecturers = nullptr;
    ContributorSection* m_velora = nullptr;
};

} // namespace velora
