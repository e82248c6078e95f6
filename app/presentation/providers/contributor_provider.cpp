/*
 * Loads the contributor list into one load job and the detail records of one contributor into
 * another, and filters the loaded list by name or team on demand. List runs report through the
 * provider itself, while detail runs report to a separate notifier. So fetchContributorDetail
 * compares what a details page reads before and after a reply and notifies only on a change.
 * Filtering reads the current list on every call and keeps no copy.
 */
#include "presentation/providers/contributor_provider.h"

#include "core/async/fire_and_forget.h"
#include "data/repositories/reply_texts.h"

namespace velora {

ContributorProvider::ContributorProvider(ContributorRepository& repository, QObject* parent)
    : ChangeNotifier(parent)
    , m_repository(repository)
    , m_contributors(*this, nullptr)
    , m_details(m_detailRuns, nullptr) {
    // Starts the list load without awaiting it, so construction does not wait for the reply.
    fireAndForget(fetchContributors());
}

QCoro::Task<void> ContributorProvider::fetchContributors() {
    // A failed reload keeps the contributors shown before: a failure is not "nobody".
    QCoro::Task<bool> loading = m_contributors.load(
        [this] { return m_repository.getContributors(); }, &ReplyTexts::failureSentence);
    co_await std::move(loading);
}

ContributorProvider::ShownDetails ContributorProvider::shownDetails() const {
    return {m_details.value(), m_details.error(), m_details.state().hasSucceeded()};
}

QCoro::Task<void> ContributorProvider::fetchContributorDetail(QString bookContributorId) {
    // The run begins before the request, so a later call's run can make this one stale while its
    // reply is still outstanding.
    LoadRun run = m_details.begin();
    std::optional<QList<ContributorDetailModel>> loaded;
    std::optional<QString> failure;
    try {
        QCoro::Task<QList<ContributorDetailModel>> request =
            m_repository.getContributorDetails(bookContributorId);
        loaded = co_await std::move(request);
    } catch (const std::exception& error) {
        failure = ReplyTexts::failureSentence(error);
    }
    // An orphaned run means the job's owner went away during the await, so nothing of this object
    // is touched.
    if (run.isOrphaned()) {
        co_return;
    }
    const ShownDetails before = shownDetails();
    // The details page then shows no records of the earlier contributor.
    if (failure) {
        // A stale run must not overwrite the records of a newer request, so only the latest run
        // clears the list and tags it with this id.
        if (!run.isStale()) {
            m_details.setValue({bookContributorId, {}});
        }
        m_details.fail(run, *failure);
    } else {
        m_details.succeed(run, {bookContributorId, std::move(*loaded)});
    }
    // For example, a second failure for the same id with the same text leaves the shown details
    // equal, so listeners are not told.
    if (shownDetails() != before) {
        notifyListeners();
    }
}

QList<ContributorDetailModel>
ContributorProvider::contributorDetailsOf(const QString& bookContributorId) const {
    // For example, while the held records are contributor A's, asking for B returns an empty list
    // rather than A's records.
    return bookContributorId == contributorDetailsId() ? contributorDetails()
                                                       : QList<ContributorDetailModel>{};
}

void ContributorProvider::searchContributors(const QString& query) {
    m_searchQuery = query;
    notifyListeners();
}

QList<ContributorModel> ContributorProvider::filteredContributors() const {
    if (m_searchQuery.isEmpty()) {
        return contributors();
    }
    // Both sides are lower-cased on each call, so the query "An" matches the name "Diana".
    const QString query = m_searchQuery.toLower();
    QList<ContributorModel> matches;
    for (const ContributorModel& contributor : contributors()) {
        if (contributor.fullName.toLower().contains(query)) {
            matches.append(contributor);
        }
    }
    return matches;
}

QList<ContributorModel> ContributorProvider::contributorsOfTeam(const QString& team) const {
    const QString wanted = team.toLower();
    QList<ContributorModel> members;
    for (const ContributorModel& contributor : contributors()) {
        // Unlike the name filter, this is a whole-value match, not a substring match.
        if (contributor.bookContributorType.toLower() == wanted) {
            members.append(contributor);
        }
    }
    return members;
}

} // namespace velora
