#pragma once

#include <QObject>

namespace velora {

// An observable state object: listeners connect to `changed()`; the object calls
// `notifyListeners()` after its changes.
class ChangeNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();

protected:
    void notifyListeners() { Q_EMIT changed(); }
};

} // namespace velora
