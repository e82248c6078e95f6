#include "core/ui/app_scope.h"

#include "core/network/api_client.h"

#include <QVBoxLayout>

namespace velora {

AppScope::AppScope(std::unique_ptr<StateHost> state, QWidget* parent)
    : QWidget(parent)
    , m_state(std::move(state)) {
    setObjectName(QStringLiteral("appScope"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_navigator = new Navigator(this);
    layout->addWidget(m_navigator);
    m_snackBars = new SnackBarHost(this);
}

AppScope::~AppScope() {
    // Screens go before the state objects they read.
    delete m_navigator;
    m_navigator = nullptr;
    // The requests of the state objects end while those still stand to hear it; ended later,
    // with the client, they would resume inside objects already gone.
    ApiClient::endSharedRequests();
}

AppScope* AppScope::of(const QWidget* widget) {
    for (QWidget* w = const_cast<QWidget*>(widget); w; w = w->parentWidget()) {
        if (auto* scope = qobject_cast<AppScope*>(w)) {
            return scope;
        }
    }
    return nullptr;
}

} // namespace velora
