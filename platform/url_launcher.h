#pragma once

#include <QUrl>

namespace velora {

// Opens links in the external default application. Only http and https links are opened.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    static UrlLauncher& instance();
    static void install(UrlLauncher* launcher); // tests

    virtual bool canLaunch(const QUrl& url) const;
    virtual bool launch(const QUrl& url);
};

} // namespace velora
