/*
 * Keeps the bookkeeping for runs of a load. Each begin() raises the job's generation and hands out
 * a LoadRun that holds that generation and the client's request session, and the run's later
 * checks compare both against the job. Every end path (fail, abandon, endSucceeded) closes the run
 * by nulling its job pointer, so a run's end reaches the LoadState at most once, and not at all
 * for runs that a reset or a replacing run already dropped.
 */
#include "presentation/providers/load_job.h"

namespace velora {

namespace {

bool sameState(const LoadState& a, const LoadState& b) {
    return a.isLoading() == b.isLoading() && a.error() == b.error() &&
           a.hasSucceeded() == b.hasSucceeded();
}

} // namespace

LoadRun::LoadRun(LoadJobCore& job, ChangeNotifier& owner, quint64 generation,
                 std::optional<quint64> session)
    : m_job(&job)
    , m_owner(&owner)
    , m_generation(generation)
    , m_session(session) {}

// Taking the job pointer leaves the moved-from run closed, so its destructor abandons nothing and
// the run is ended only once.
LoadRun::LoadRun(LoadRun&& other) noexcept
    : m_job(std::exchange(other.m_job, nullptr))
    , m_owner(std::move(other.m_owner))
    , m_generation(other.m_generation)
    , m_session(other.m_session) {}

LoadRun::~LoadRun() {
    // Only while the owner lives: otherwise the job went with it.
    if (m_job && !isOrphaned()) {
        m_job->abandon(*this);
    }
}

bool LoadRun::isNewest() const {
    return m_job && m_job->m_generation == m_generation;
}

std::optional<quint64> LoadRun::sessionNow() const {
    return m_job->m_client ? m_job->m_client->requestSession() : std::nullopt;
}

bool LoadRun::isStale() const {
    if (isOrphaned() || !isNewest()) {
        return true;
    }
    // Without a client only the generation matters; with one, a run that began under session 7 is
    // stale once the session is 8 or none.
    return m_job->m_client && sessionNow() != m_session;
}

bool LoadRun::isSuperseded() const {
    if (isOrphaned() || !isOpen() || m_job->m_newestRun != m_generation) {
        return true;
    }
    if (!m_job->m_client) {
        return !isNewest();
    }
    const std::optional<quint64> now = sessionNow();
    // Example: run 3 began under session 7, then a sign-out reset the job (generation 4) and left
    // no session; the run is stale but not superseded, so its failure still shows.
    if (m_session && !now) {
        return false;
    }
    return !isNewest() || now != m_session;
}

LoadJobCore::LoadJobCore(ChangeNotifier& owner, const ApiClient* client)
    : m_owner(owner)
    , m_client(client) {}

LoadRun LoadJobCore::begin() {
    const LoadState before = m_state;
    LoadRun run = start();
    notifyIfChanged(before);
    return run;
}

LoadRun LoadJobCore::start() {
    m_state.begin();
    m_newestRun = ++m_generation;
    return LoadRun(*this, m_owner, m_generation,
                   m_client ? m_client->requestSession() : std::nullopt);
}

LoadRun LoadJobCore::beginReplacing() {
    const LoadState before = m_state;
    dropRunsUnderWay();
    LoadRun run = start();
    notifyIfChanged(before);
    return run;
}

LoadRun LoadJobCore::beginAfterChange() {
    // begin() tells of a change only when the load was not under way before.
    const bool toldByBegin = !m_state.isLoading();
    LoadRun run = begin();
    if (!toldByBegin) {
        Q_EMIT m_owner.changed();
    }
    return run;
}

bool LoadJobCore::fail(LoadRun& run, QString sentence) {
    if (!run.isOpen()) {
        return false;
    }
    if (run.isSuperseded()) {
        abandon(run);
        return false;
    }
    const LoadState before = m_state;
    if (!counts(run)) {
        // Kept after the reset that ended it: counted once more so that its end pairs.
        m_state.begin();
    }
    close(run);
    m_state.fail(std::move(sentence));
    notifyIfChanged(before);
    return true;
}

void LoadJobCore::abandon(LoadRun& run) {
    if (!run.isOpen()) {
        return;
    }
    const LoadState before = m_state;
    const bool counted = counts(run);
    close(run);
    // A dropped run was already taken out of the count by dropRuns(), so ending it again would end
    // another run's count.
    if (counted) {
        m_state.abandon();
    }
    notifyIfChanged(before);
}

void LoadJobCore::clearOutcome() {
    m_state.reset();
}

void LoadJobCore::forget() {
    dropRunsUnderWay();
    m_state.reset();
    // Raising the generation without a new run makes every open run fail isNewest(), while
    // m_newestRun still names the last one begun, which isSuperseded() relies on.
    ++m_generation;
}

bool LoadJobCore::counts(const LoadRun& run) const {
    return run.m_generation > m_droppedUpTo;
}

void LoadJobCore::dropRunsUnderWay() {
    m_droppedUpTo = m_generation;
    m_state.dropRuns();
}

bool LoadJobCore::endSucceeded(LoadRun& run) {
    if (!run.isOpen()) {
        return false;
    }
    // Success uses the stricter isStale(): a result read under a session that ended is dropped,
    // unlike a failure.
    if (run.isStale()) {
        abandon(run);
        return false;
    }
    close(run);
    m_state.succeed();
    return true;
}

void LoadJobCore::notifyIfChanged(const LoadState& before, bool resultsChanged) {
    // Only the loading flag is compared, not the count, so a second overlapping begin() changes
    // nothing visible and tells nobody.
    if (resultsChanged || !sameState(before, m_state)) {
        Q_EMIT m_owner.changed();
    }
}

void LoadJobCore::close(LoadRun& run) {
    run.m_job = nullptr;
}

} // namespace velora
