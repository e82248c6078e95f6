#pragma once

#include "core/id_sequence.h"
#include "core/persistent_store.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace velora::dev {

class Clock;

// The bug reports users sent, kept in memory and in the state file.
class BugReportStore : public PersistentStore {
    Q_OBJECT

public:
    struct Report {
        QString reportId;
        QString reportUuid;
        QString userId;
        QString reportText;
        QString feedbackStatus;
        QDateTime createdAt;
        QDateTime updatedAt;
    };

    explicit BugReportStore(const Clock& clock, QObject* parent = nullptr);

    Report add(const QString& userId, const QString& reportText, const QString& feedbackStatus);
    QList<Report> reports() const { return m_reports; }

    // The record of replies and of the state file.
    static QJsonObject record(const Report& report);

    QString sectionName() const override { return QStringLiteral("bug_reports"); }
    QJsonValue saveState() const override;
    bool restoreState(const QJsonValue& state, QString* error) override;

private:
    const Clock& m_clock;
    QList<Report> m_reports;
    IdSequence m_ids;
};

} // namespace velora::dev
