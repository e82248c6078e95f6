#pragma once

#include "core/ui/change_notifier.h"
#include "data/models/contributor_detail_model.h"
#include "data/models/contributor_model.h"
#include "domain/repositories/contributor_repository.h"
#include "presentation/providers/load_job.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

namespace velora {

// The contributor list, the detail records of the contributor last opened and the name filter.
// Loads the list as soon as it is created; a change of session neither reloads nor resets it:
// the contributors are everybody's, so its loads are told apart by their order alone.
class ContributorProvider : public ChangeNotifier {
    Q_OBJECT
public:
    // The two team values of "book_contributor_type", compared in lower case.
    static inline const QString kLecturerTeam = QStringLiteral("lecturer");
    static inline const QString kVeloraTeam = QStringLiteral("velora");

    explicit ContributorProvider(ContributorRepository& repository, QObject* parent = nullptr);

    bool isLoading() const { return m_contributors.isLoading(); }
    const QList<ContributorModel>& contributors() const { return m_contributors.value(); }
    const QList<ContributorDetailModel>& contributorDetails() const {
        return m_details.value().records;
    }
    // The contributor whose records contributorDetails() holds ("" before the first reply).
    const QString& contributorDetailsId() const { return m_details.value().contributorId; }
    // The records of `bookContributorId`; empty while another contributor's are held.
    QList<ContributorDetailModel> contributorDetailsOf(const QString& bookContributorId) const;
    const QString& searchQuery() const { return m_searchQuery; }
    // The failure text of the last list load; none after a successful one.
    const std::optional<QString>& errorMessage() const { return m_contributors.error(); }
    // The list's load and the detail load of the contributor last asked for, each on its own.
    const LoadState& contributorsLoad() const { return m_contributors.state(); }
    const LoadState& detailsLoad() const { return m_details.state(); }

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
    // The records of one detail reply and whose they are.
    struct DetailReply {
        QString contributorId;
        QList<ContributorDetailModel> records;
        bool operator==(const DetailReply&) const = default;
    };
    // What a details page reads of the detail load.
    struct ShownDetails {
        DetailReply reply;
        std::optional<QString> error;
        bool succeeded = false;
        bool operator==(const ShownDetails&) const = default;
    };
    ShownDetails shownDetails() const;

    ContributorRepository& m_repository;
    LoadJob<QList<ContributorModel>> m_contributors;
    // A detail load is seen by its reply alone: nothing shows that it started, and a reply that
    // changes nothing on the page is not announced. Its runs report to this notifier, which no
    // one hears; the provider tells its listeners when what the page reads has changed.
    ChangeNotifier m_detailRuns;
    LoadJob<DetailReply> m_details;
    QString m_searchQuery;
};

} // namespace velora
