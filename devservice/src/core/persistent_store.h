#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>

namespace velora::dev {

// A store whose contents survive a restart when the service runs with a state file.
// It emits changed() after every change worth keeping.
class PersistentStore : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QString sectionName() const = 0;
    virtual QJsonValue saveState() const = 0;
    virtual bool restoreState(const QJsonValue& state, QString* error) = 0;

signals:
    void changed();
};

} // namespace velora::dev
