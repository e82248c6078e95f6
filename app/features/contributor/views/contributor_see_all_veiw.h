#pragma once

#include "data/models/contributor_model.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

namespace velora {

class ContributorProvider;
class PatternAppBar;
class PrimaryButton;
class SwipePageView;

// Every member of one team (the route's argument, a team value) in pages of 21, side by side in
// a pager that turns by swiping or with "Prev" and "Next".
class ContributorSeeAllVeiw : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 21;
    static constexpr int kTurnMs = 400;

    explicit ContributorSeeAllVeiw(QWidget* parent = nullptr);

    // The see-all title of a team value, chosen in lower case.
    static QString titleOf(const QString& team);

    const QString& team() const { return m_team; }
    int currentPageIndex() const { return m_currentPageIndex; }
    int pageCount() const;
    PatternAppBar* appBar() const { return m_appBar; }
    SwipePageView* pager() const { return m_pager; }
    PrimaryButton* prevButton() const { return m_prev; }
    PrimaryButton* nextButton() const { return m_next; }
    QLabel* pageIndicator() const { return m_indicator; }

private:
    void attach();
    void rebuildPages();
    void setCurrentPage(int index);
    void refreshBar();

    QPointer<ContributorProvider> m_provider;
    QString m_team;
    QList<ContributorModel> m_members;
    int m_currentPageIndex = 0;
    PatternAppBar* m_appBar = nullptr;
    SwipePageView* m_pager = nullptr;
    PrimaryButton* m_prev = nullptr;
    PrimaryButton* m_next = nullptr;
    QLabel* m_indicator = nullptr;
};

} // namespace velora
