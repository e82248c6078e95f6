#pragma once

#include "data/models/contributor_model.h"

#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;

namespace velora {

class ContributorCardRow;

// One team on the contributors tab: its title and subtitle, "Lihat Semua" at the right (opens
// the team's list page) and the row of its members' cards.
class ContributorSection : public QWidget {
    Q_OBJECT
public:
    static inline const QString kSeeAllText = QStringLiteral("Lihat Semua");

    // `loading`: skeleton placeholders in place of the title and the cards.
    ContributorSection(const QString& team, const QString& title, const QString& subtitle,
                       const QList<ContributorModel>& members, bool loading,
                       QWidget* parent = nullptr);

    const QString& team() const { return m_team; }
    QAbstractButton* seeAllButton() const { return m_seeAll; }
    ContributorCardRow* row() const { return m_row; }

private:
    QString m_team;
    QAbstractButton* m_seeAll = nullptr;
    ContributorCardRow* m_row = nullptr;
};

} // namespace velora
