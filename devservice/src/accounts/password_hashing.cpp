#include "accounts/password_hashing.h"

namespace velora::dev {

PasswordHashing::PasswordHashing(QObject* parent)
    : QObject(parent) {}

PasswordHashing::~PasswordHashing() {
    m_pool.waitForDone();
}

void PasswordHashing::setFunctions(PasswordFunctions functions) {
    m_functions = std::move(functions);
}

// The step is queued to this object, so it never runs once the service is gone.
void PasswordHashing::run(std::function<std::function<void()>()> job) {
    m_pool.start([this, job = std::move(job)] {
        QMetaObject::invokeMethod(this, job(), Qt::QueuedConnection);
    });
}

} // namespace velora::dev
