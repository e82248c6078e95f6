#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

namespace velora {

class ContributorProvider;
class ContributorSection;
class PatternAppBar;

// The contributors tab: the lecturer team and the product team one below the other, each with
// a row of cards, or only the failure text of the last list load.
class ContributorView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Tim Kontributor");
    static inline const QString kSearchName = QStringLiteral("Cari");
    static inline const QString kSearchIcon = QStringLiteral("assets/icons/search.png");

    explicit ContributorView(QWidget* parent = nullptr);

    // What is on screen now; null when not shown.
    QLabel* errorLabel() const { return m_errorLabel; }
    PatternAppBar* appBar() const { return m_appBar; }
    ContributorSection* lecturerSection() const { return m_lecturers; }
    ContributorSection* veloraSection() const { return m_velora; }

private:
    void attach();
    void rebuild();

    QPointer<ContributorProvider> m_provider;
    QWidget* m_body = nullptr;
    QLabel* m_errorLabel = nullptr;
    PatternAppBar* m_appBar = nullptr;
    ContributorSection* m_lecturers = nullptr;
    ContributorSection* m_velora = nullptr;
};

} // namespace velora
