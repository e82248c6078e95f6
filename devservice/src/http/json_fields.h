#pragma once

#include <QJsonObject>
#include <QString>

namespace velora::dev {

// Reads the fields of a JSON request body; a wrong type or a missing required field
// throws ApiError 422 naming the field.
class JsonFields {
public:
    explicit JsonFields(QJsonObject object);

    QString requireString(const QString& key) const;
    QString optionalString(const QString& key, const QString& fallback = {}) const;

private:
    QJsonObject m_object;
};

} // namespace velora::dev
