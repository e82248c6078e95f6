#pragma once

#include "core/ui/change_notifier.h"
#include "data/models/major_model.h"
#include "domain/repositories/auth_repository.h"
#include "presentation/providers/load_job.h"

#include <QCoroTask>
#include <QList>

namespace velora {

// The majors (study programmes) that sign-up and the major page offer, loaded at start and
// again when a page needs them while the list is still empty.
class MajorCatalogue : public ChangeNotifier {
    Q_OBJECT
public:
    explicit MajorCatalogue(AuthRepository& repository);

    const QList<MajorModel>& majors() const { return m_majors.value(); }
    // Under way, and why the last load failed (none after one that succeeded).
    const LoadState& load() const { return m_majors.state(); }

    // Joins a load already under way instead of sending a second request; never fails.
    QCoro::Task<void> fetch();
    // Starts a load when the list is empty, without waiting for it.
    void loadIfEmpty();

Q_SIGNALS:
    void loadEnded();

private:
    AuthRepository& m_repository;
    LoadJob<QList<MajorModel>> m_majors;
};

} // namespace velora
