#pragma once

#include "platform/url_launcher.h"

#include <QList>
#include <QUrl>

namespace velora::test {

// A URL launcher that opens nothing: it records each address and gives the answer a test sets.
// Installed for its lifetime.
class FakeUrlLauncher : public UrlLauncher {
public:
    FakeUrlLauncher() { UrlLauncher::install(this); }
    ~FakeUrlLauncher() override { UrlLauncher::install(nullptr); }
    FakeUrlLauncher(const FakeUrlLauncher&) = delete;
    FakeUrlLauncher& operator=(const FakeUrlLauncher&) = delete;

    bool launch(const QUrl& url) override {
        launched << url;
        return opens;
    }

    bool opens = true;
    QList<QUrl> launched;
};

} // namespace velora::test
