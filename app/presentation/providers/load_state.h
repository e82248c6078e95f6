#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace velora {

// What one load of a state object is doing, kept apart from every other load: whether it is
// under way (counted, so that overlapping runs of the same load do not end each other), why its
// last run failed, and whether a run has ever succeeded, so that a page can tell "nothing there"
// from "not loaded yet" and "failed".
class LoadState {
public:
    bool isLoading() const { return m_runsUnderWay > 0; }
    // Why the last run that ended failed; none once a run succeeds.
    const std::optional<QString>& error() const { return m_error; }
    bool hasFailed() const { return m_error.has_value(); }
    // Whether a run has succeeded since the last reset: only then is an empty list "empty".
    bool hasSucceeded() const { return m_succeeded; }

    void begin() { ++m_runsUnderWay; }
    void succeed() {
        end();
        m_error.reset();
        m_succeeded = true;
    }
    void fail(QString sentence) {
        end();
        m_error = std::move(sentence);
    }
    // Ends a run that neither succeeded nor failed (superseded, or a session that ended).
    void abandon() { end(); }
    // Forgets the outcome, at sign-out. Runs under way are still counted: every begin() is
    // paired with one succeed(), fail() or abandon(), whatever happens meanwhile.
    void reset() {
        m_error.reset();
        m_succeeded = false;
    }
    // No run counts as under way any more; their ends must not be told to this state.
    void dropRuns() { m_runsUnderWay = 0; }

private:
    void end() {
        Q_ASSERT(m_runsUnderWay > 0);
        if (m_runsUnderWay > 0) {
            --m_runsUnderWay;
        }
    }

    int m_runsUnderWay = 0;
    std::optional<QString> m_error;
    bool m_succeeded = false;
};

} // namespace velora
