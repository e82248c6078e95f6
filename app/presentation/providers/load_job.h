#pragma once

#include "core/network/api_client.h"
#include "core/ui/change_notifier.h"
#include "presentation/providers/load_state.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <concepts>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace velora {

class LoadJobCore;

// One run of a load, taken at its start. It remembers which run it is, the session its
// requests went out under and its owner, so that after every wait the run can tell whether
// its result may still land. A run that is dropped without an outcome is abandoned, so the
// load's "under way" count always returns to zero.
class LoadRun {
public:
    LoadRun(LoadRun&& other) noexcept;
    LoadRun& operator=(LoadRun&&) = delete;
    LoadRun(const LoadRun&) = delete;
    LoadRun& operator=(const LoadRun&) = delete;
    ~LoadRun();

    // The state object this run works for is gone: the job and everything of it went with it,
    // so nothing of the job may be touched. Checked first after every wait.
    bool isOrphaned() const { return m_owner.isNull(); }
    // A newer run of the same load began, or the load was reset, or the requests' session
    // ended or changed: what this run read must not replace what the newer state shows.
    bool isStale() const;
    // Like isStale(), but a session that only ended keeps this run's failure, also when the
    // state object was reset at that end: the failure itself may be what ended it.
    bool isSuperseded() const;
    bool isOpen() const { return m_job != nullptr; }

private:
    friend class LoadJobCore;
    LoadRun(LoadJobCore& job, ChangeNotifier& owner, quint64 generation,
            std::optional<quint64> session);
    bool isNewest() const;
    std::optional<quint64> sessionNow() const;

    LoadJobCore* m_job;
    QPointer<ChangeNotifier> m_owner;
    quint64 m_generation;
    std::optional<quint64> m_session;
};

// What every load of a state object shares: its LoadState, a "newest wins" generation, the
// session guard and the owner it notifies. The owner is told of a change only when the load's
// state (or, in LoadJob<T>, its value) really changed.
class LoadJobCore {
public:
    // `client` tells the requests' session apart; null for a load that sends none.
    LoadJobCore(ChangeNotifier& owner, const ApiClient* client);
    LoadJobCore(const LoadJobCore&) = delete;
    LoadJobCore& operator=(const LoadJobCore&) = delete;

    const LoadState& state() const { return m_state; }
    bool isLoading() const { return m_state.isLoading(); }
    const std::optional<QString>& error() const { return m_state.error(); }

    // Starts a run; every run started before it is stale from here on.
    [[nodiscard]] LoadRun begin();
    // Like begin(), for a job that has just changed what it shows for the new run: the owner
    // hears of it once, also while a superseded run still counts as under way.
    [[nodiscard]] LoadRun beginAfterChange();
    // Starts a run that replaces every run under way: those no longer count as under way, and
    // what they bring is dropped.
    [[nodiscard]] LoadRun beginReplacing();
    // Ends `run` as failed with `sentence` unless a newer run or session superseded it (then
    // it is only abandoned). False when the failure was dropped.
    bool fail(LoadRun& run, QString sentence);
    // Ends `run` without an outcome.
    void abandon(LoadRun& run);
    // Forgets how the last run ended (its error shows no more); runs under way still count
    // and may still land. Does not notify.
    void clearOutcome();
    // Forgets the outcome and ends every run under way (they no longer count as under way and
    // their values are stale); does not notify.
    void forget();

protected:
    // Ends `run` as succeeded when it is still current; false (abandoned) when stale.
    bool endSucceeded(LoadRun& run);
    // Tells the owner when the load's state differs from `before` or its results changed.
    void notifyIfChanged(const LoadState& before, bool resultsChanged = false);
    ChangeNotifier& owner() const { return m_owner; }

private:
    friend class LoadRun;
    void close(LoadRun& run);
    // Whether `run` still counts in the state (no reset or replacing run ended it).
    bool counts(const LoadRun& run) const;
    LoadRun start();
    void dropRunsUnderWay();

    ChangeNotifier& m_owner;
    const ApiClient* m_client;
    LoadState m_state;
    quint64 m_generation = 0;
    // The generation of the newest run begun: a reset since then does not make it older.
    quint64 m_newestRun = 0;
    // Runs up to this generation were ended by a reset or a replacing run.
    quint64 m_droppedUpTo = 0;
};

// A load that keeps one value: the newest current run's result replaces it, a stale or
// orphaned one is dropped.
template <typename T> class LoadJob : public LoadJobCore {
public:
    using LoadJobCore::LoadJobCore;

    const T& value() const { return m_value; }

    // Ends `run` with `value`: kept when the run is still current, dropped when stale.
    bool succeed(LoadRun& run, T value) {
        const LoadState before = state();
        if (!endSucceeded(run)) {
            return false;
        }
        const bool valueChanged = replace(std::move(value));
        notifyIfChanged(before, valueChanged);
        return true;
    }

    // A change the student made on this machine (or a value read elsewhere); notifies when the
    // value changed.
    void setValue(T value) {
        if (replace(std::move(value))) {
            Q_EMIT owner().changed();
        }
    }

    // Replaces the value without telling the owner, which tells of it itself later.
    void setValueUntold(T value) { replace(std::move(value)); }

    // Forgets the value and the outcome; every run under way is stale. Does not notify.
    void reset() {
        forget();
        m_value = T{};
    }

    // One whole run: starts it, awaits `request` and files its result. A failure becomes the
    // load's error through `failureText` (only for a current run). True when the result landed.
    // The owner may go away during the wait: then nothing of the job is touched.
    QCoro::Task<bool> load(std::function<QCoro::Task<T>()> request,
                           std::function<QString(const std::exception&)> failureText) {
        LoadRun run = begin();
        std::optional<T> loaded;
        std::exception_ptr failure;
        try {
            QCoro::Task<T> task = request();
            loaded = co_await std::move(task);
        } catch (const std::exception&) {
            failure = std::current_exception();
        }
        if (run.isOrphaned()) {
            co_return false;
        }
        if (failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& error) {
                QString sentence = failureText(error);
                fail(run, std::move(sentence));
            }
            co_return false;
        }
        co_return succeed(run, std::move(*loaded));
    }

private:
    bool replace(T value) {
        if constexpr (std::equality_comparable<T>) {
            if (m_value == value) {
                return false;
            }
        }
        m_value = std::move(value);
        return true;
    }

    T m_value{};
};

// A load whose results the job keeps itself (several lists, or nothing but its outcome).
template <> class LoadJob<void> : public LoadJobCore {
public:
    using LoadJobCore::LoadJobCore;

    // Ends `run` as succeeded when it is still current; false (abandoned) when stale. The job
    // files its own results before, only when `run.isStale()` is false.
    bool succeed(LoadRun& run, bool resultsChanged = true) {
        const LoadState before = state();
        if (!endSucceeded(run)) {
            return false;
        }
        notifyIfChanged(before, resultsChanged);
        return true;
    }
    void reset() { forget(); }
};

} // namespace velora
