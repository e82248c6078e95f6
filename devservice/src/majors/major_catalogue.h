#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace velora::dev {

// The study programmes (majors) of the demo data. Only active ones are offered and accepted.
class MajorCatalogue {
public:
    bool load(const QString& dataDir, QString* error);

    bool isActiveMajor(const QString& majorId) const;
    QJsonArray activeRecords() const;
    QString nameOf(const QString& majorId) const;

private:
    static bool isValidRecord(const QJsonObject& record);

    QList<QJsonObject> m_records;
};

} // namespace velora::dev
