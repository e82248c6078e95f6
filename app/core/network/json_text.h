#pragma once

#include <QByteArray>
#include <QJsonValue>

// A JSON value as compact text, as it goes on the wire: a bare scalar is written without the
// array QJsonDocument needs around it, and an undefined value as nothing.
QByteArray compactJsonText(const QJsonValue& value);
