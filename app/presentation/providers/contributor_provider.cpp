#include "presentation/providers/contributor_provider.h"

#include "core/async/fire_and_forget.h"
#include "core/errors/app_exception.h"
#include "data/repositories/reply_texts.h"
#include "presentation/providers/session_ticket.h"

#include <QPointer>

namespace velora {

ContributorProvider::ContributorProvider(ContributorRepository& repository, const ApiClient& client,
                                         QObject* parent)
    : ChangeNotifier(parent)
    , m_repository(repository)
    , m_client(client) {
    fireAndForget(fetchContributors());
}

QCoro::Task<void> ContributorProvider::fetchContributors() {
    QPointer<ContributorProvider> self(this);
    const SessionTicket ticket(m_client);
    m_contributorsLoad.begin();
    notifyListeners();
    QList<ContributorModel> loaded;
    std::optional<QString> failure;
    try {
        loaded = co_await m_repository.getContributors();
    } catch (const std::exception& error) {
        failure = ReplyTexts::failureSentence(error);
    } catch (...) {
        failure = QStringLiteral("Gagal memuat kontributor.");
    }
    if (!self) {
        co_return;
    }
    if (!failure) {
        m_contributors = std::move(loaded);
        m_contributorsLoad.succeed();
    } else if (!ticket.isSuperseded()) {
        // The contributors shown before stay: a failed reload is not "nobody".
        m_contributorsLoad.fail(*failure);
    } else {
        m_contributorsLoad.abandon();
    }
    notifyListeners();
}

QCoro::Task<void> ContributorProvider::fetchContributorDetail(QString bookContributorId) {
    QPointer<ContributorProvider> self(this);
    const quint64 generation = ++m_detailGeneration;
    m_detailsLoad.begin();
    QList<ContributorDetailModel> loaded;
    std::optional<QString> failure;
    try {
        loaded = co_await m_repository.getContributorDetails(bookContributorId);
    } catch (const std::exception& error) {
        failure = ReplyTexts::failureSentence(error);
    } catch (...) {
        failure = QStringLiteral("Gagal memuat detail kontributor.");
    }
    if (!self) {
        co_return;
    }
    if (generation != m_detailGeneration) {
        m_detailsLoad.abandon(); // a later call has asked for another contributor's records
        co_return;
    }
    // The details page then shows no records of the earlier contributor.
    m_contributorDetails = std::move(loaded);
    m_contributorDetailsId = bookContributorId;
    if (failure) {
        m_detailsLoad.fail(*failure);
    } else {
        m_detailsLoad.succeed();
    }
    notifyListeners();
}

QList<ContributorDetailModel>
ContributorProvider::contributorDetailsOf(const QString& bookContributorId) const {
    return bookContributorId == m_contributorDetailsId ? m_contributorDetails
                                                       : QList<ContributorDetailModel>{};
}

void ContributorProvider::searchContributors(const QString& query) {
    m_searchQuery = query;
    notifyListeners();
}

QList<ContributorModel> ContributorProvider::filteredContributors() const {
    if (m_searchQuery.isEmpty()) {
        return m_contributors;
    }
    const QString query = m_searchQuery.toLower();
    QList<ContributorModel> matches;
    for (const ContributorModel& contributor : m_contributors) {
        if (contributor.fullName.toLower().contains(query)) {
            matches.append(contributor);
        }
    }
    return matches;
}

QList<ContributorModel> ContributorProvider::contributorsOfTeam(const QString& team) const {
    const QString wanted = team.toLower();
    QList<ContributorModel> members;
    for (const ContributorModel& contributor : m_contributors) {
        if (contributor.bookContributorType.toLower() == wanted) {
            members.append(contributor);
        }
    }
    return members;
}

} // namespace velora
