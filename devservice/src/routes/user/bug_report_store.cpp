/*
 * Keeps the bug reports users send as an in-memory list that also round-trips through the state
 * file. add stamps each new report with the next id, a random uuid and the clock's time, then
 * emits changed. saveState writes each report with the same record used in replies. restoreState
 * reads that list back and replaces the reports and the id sequence only when every entry passes
 * its checks.
 */
#include "routes/user/bug_report_store.h"

#include "core/clock.h"
#include "core/identifier_rules.h"
#include "core/iso_time.h"
#include "core/random_text.h"

#include <QJsonArray>

namespace velora::dev {

BugReportStore::BugReportStore(const Clock& clock, QObject* parent)
    : PersistentStore(parent)
    , m_clock(clock) {}

BugReportStore::Report BugReportStore::add(const QString& userId, const QString& reportText,
                                           const QString& feedbackStatus) {
    const QDateTime now = m_clock.now();
    // Both timestamps take the same instant, so a new report's created_at equals its updated_at.
    const Report report{m_ids.next(), RandomText::uuid(), userId, reportText, feedbackStatus, now,
                        now};
    m_reports.append(report);
    emit changed();
    return report;
}

QJsonObject BugReportStore::record(const Report& report) {
    return QJsonObject{
        {QStringLiteral("bug_report_id"), report.reportId},
        {QStringLiteral("bug_report_uuid"), report.reportUuid},
        {QStringLiteral("user_id"), report.userId},
        {QStringLiteral("report_text"), report.reportText},
        {QStringLiteral("feedback_status"), report.feedbackStatus},
        {QStringLiteral("created_at"), toIsoUtc(report.createdAt)},
        {QStringLiteral("updated_at"), toIsoUtc(report.updatedAt)},
    };
}

QJsonValue BugReportStore::saveState() const {
    QJsonArray list;
    for (const Report& report : m_reports) {
        list.append(record(report));
    }
    return list;
}

bool BugReportStore::restoreState(const QJsonValue& state, QString* error) {
    if (!state.isArray()) {
        *error = QStringLiteral("expected a list of bug reports");
        return false;
    }
    // Parsed into locals first, so a bad entry leaves the current reports and ids untouched.
    QList<Report> reports;
    IdSequence ids;
    for (const QJsonValue& item : state.toArray()) {
        const QJsonObject object = item.toObject();
        Report report;
        report.reportId = object.value(QStringLiteral("bug_report_id")).toString();
        report.reportUuid = object.value(QStringLiteral("bug_report_uuid")).toString();
        report.userId = object.value(QStringLiteral("user_id")).toString();
        report.reportText = object.value(QStringLiteral("report_text")).toString();
        report.feedbackStatus = object.value(QStringLiteral("feedback_status")).toString();
        const auto created = fromIso(object.value(QStringLiteral("created_at")).toString());
        const auto updated = fromIso(object.value(QStringLiteral("updated_at")).toString());
        // Only the ids, uuid and times are checked; the report text and status may be any string,
        // including an empty one.
        if (!isCanonicalDecimal(report.reportId) || !isUrlSafe(report.reportUuid) ||
            !isCanonicalDecimal(report.userId) || !created || !updated) {
            *error = QStringLiteral("bug report \"%1\" is incomplete").arg(report.reportId);
            return false;
        }
        report.createdAt = *created;
        report.updatedAt = *updated;
        // Every restored id goes through the new sequence before it replaces m_ids, so add draws
        // from a sequence that has seen them.
        ids.observe(report.reportId);
        reports.append(report);
    }
    m_reports = reports;
    m_ids = ids;
    return true;
}

} // namespace velora::dev
