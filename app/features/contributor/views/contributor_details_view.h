#pragma once

#include "data/models/contributor_model.h"
#include "presentation/widgets/list_load_status.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

namespace velora {

class ContributorCardRow;
class ContributorProvider;
class DetailBlock;
class ListLoadView;
class NetworkPicture;

// One contributor: the picture and name, the summary, education and experience of each detail
// record the state object holds, and the other members of the same team.
class ContributorDetailsView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Detail Kontributor");

    explicit ContributorDetailsView(ContributorModel contributor, QWidget* parent = nullptr);

    const ContributorModel& contributor() const { return m_contributor; }
    NetworkPicture* picture() const { return m_picture; }
    QList<DetailBlock*> detailBlocks() const;
    // The same-team heading and row; null when the contributor has no colleagues.
    QLabel* teamHeading() const { return m_teamHeading; }
    ContributorCardRow* teamRow() const { return m_teamRow; }
    bool isShowingSpinner() const { return m_spinner != nullptr; }
    // The place of the detail blocks: busy, failed with "Coba Lagi", or the blocks.
    ListLoadView* detailsView() const { return m_details; }

private:
    void attach();
    void rebuild();
    QList<ContributorModel> colleagues() const;
    void reloadDetails();
    ListLoadStatus detailStatus() const;

    ContributorModel m_contributor;
    QPointer<ContributorProvider> m_provider;
    QWidget* m_body = nullptr;
    NetworkPicture* m_picture = nullptr;
    QLabel* m_teamHeading = nullptr;
    ContributorCardRow* m_teamRow = nullptr;
    QWidget* m_spinner = nullptr;
    ListLoadView* m_details = nullptr;
};

} // namespace velora
