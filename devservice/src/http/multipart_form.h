#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace velora::dev {

// The flat text fields of a multipart/form-data body, in the order sent.
class MultipartForm {
public:
    // Gives nothing when the content type is not multipart/form-data with a boundary, or the
    // body does not follow it.
    static std::optional<MultipartForm> parse(const QByteArray& contentType,
                                              const QByteArray& body);

    bool contains(const QString& name) const;
    QString value(const QString& name) const;
    // Throws ApiError 422 when the field was not sent.
    QString requireValue(const QString& name) const;

private:
    static std::optional<QByteArray> boundaryOf(const QByteArray& contentType);
    static std::optional<QPair<QString, QString>> parsePart(const QByteArray& part);

    QList<QPair<QString, QString>> m_fields;
};

} // namespace velora::dev
