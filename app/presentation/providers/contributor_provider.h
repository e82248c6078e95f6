#pragma once

#include "core/ui/change_notifier.h"
#include "data/models/contributor_detail_model.h"
#include "data/models/contributor_model.h"
#include "domain/repositories/contributor_repository.h"
#include "presentation/providers/load_state.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

namespace velora {

class ApiClient;

// The contributor list, the detail records of the contributor last opened and the name filter.
// Loads the list as soon as it is created; a change of session neither reloads nor resets it.
class ContributorProvider : public ChangeNotifier {
    Q_OBJECT
public:
    // The two team values of "book_contributor_type", compared in lower case.
    static inline const QString kLecturerTeam = QStringLiteral("lecturer");
    static inline const QString kVeloraTeam = QStringLiteral("velora");

    // `client` carries the session its requests go out under.
    ContributorProvider(ContributorRepository& repository, const ApiClient& client,
                        QObject* parent = nullptr);

    bool isLoading() const { return m_contributorsLoad.isLoading(); }
    const QList<ContributorModel>& contributors() const { return m_contributors; }
    const QList<ContributorDetailModel>& contributorDetails() const { return m_contributorDetails; }
    // The contributor whose records contributorDetails() holds ("" before the first reply).
    const QString& contributorDetailsId() const { return m_contributorDetailsId; }
    // The records of `bookContributorId`; empty while another contributor's are held.
    QList<ContributorDetailModel> contributorDetailsOf(const QString& bookContributorId) const;
    const QString& searchQuery() const { return m_searchQuery; }
    // The failure text of the last list load; none after a successful one.
    const std::optional<QString>& errorMessage() const { return m_contributorsLoad.error(); }
    // The list's load and the detail load of the contributor last asked for, each on its own.
    const LoadState& contributorsLoad() const { return m_contributorsLoad; }
    const LoadState& detailsLoad() const { return m_detailsLoad; }

    // Never fails: a failure keeps the list loaded before and its text in errorMessage().
    QCoro::Task<void> fetchContributors();
    // Never fails: a failure leaves an empty detail list and its text in detailsLoad(),
    // errorMessage() untouched. Only the reply of the latest call is kept; an earlier one
    // arriving late is dropped.
    QCoro::Task<void> fetchContributorDetail(QString bookContributorId);
    void searchContributors(const QString& query);

    // The contributors whose name contains the query, ignoring letter case; all of them for an
    // empty query. In list order.
    QList<ContributorModel> filteredContributors() const;
    // The members of one team: the type in lower case equals `team` in lower case.
    QList<ContributorModel> contributorsOfTeam(const QString& team) const;

private:
    ContributorRepository& m_repository;
    const ApiClient& m_client;
    LoadState m_contributorsLoad;
    LoadState m_detailsLoad;
    QList<ContributorModel> m_contributors;
    QList<ContributorDetailModel> m_contributorDetails;
    QString m_contributorDetailsId;
    quint64 m_detailGeneration = 0;
    QString m_searchQuery;
};

} // namespace velora
