/*
 * Reads the common reply envelope, a JSON object whose "data" holds the payload and whose
 * "message" holds text, and turns JSON values into display text. dataList builds on data, and
 * message builds on textOf. A body of the wrong shape gives an empty, undefined or absent result.
 */
#include "core/network/response_envelope.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>

namespace velora::ResponseEnvelope {

QJsonValue data(const QJsonValue& body) {
    if (!body.isObject()) {
        return QJsonValue(QJsonValue::Undefined);
    }
    return body.toObject().value(QLatin1String("data"));
}

QJsonArray dataList(const QJsonValue& body) {
    const QJsonValue payload = data(body);
    if (payload.isArray()) {
        return payload.toArray();
    }
    if (payload.isObject()) {
        return QJsonArray{payload};
    }
    return {};
}

QJsonArray asList(const QJsonValue& value) {
    if (value.isArray()) {
        return value.toArray();
    }
    return QJsonArray{value};
}

std::optional<QString> message(const QJsonValue& body) {
    if (!body.isObject()) {
        return std::nullopt;
    }
    const QJsonValue value = body.toObject().value(QLatin1String("message"));
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    return textOf(value);
}

QString textOf(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        // Whole numbers print without a fraction or exponent, as the service wrote them.
        const double number = value.toDouble();
        // Below 2^53 every whole double is exact, so the cast prints it in full: 1000000.0 gives
        // "1000000" rather than "1e+06". Larger values, or values with a fraction, take the
        // shortest round-trip form, so 0.1 gives "0.1".
        if (std::abs(number) < 9007199254740992.0 && number == std::trunc(number)) {
            return QString::number(static_cast<qint64>(number));
        }
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

} // namespace velora::ResponseEnvelope
