#pragma once

#include "routes/route_module.h"
#include "routes/user/account_content.h"
#include "routes/user/bug_report_store.h"

namespace velora::dev {

class Answer;
class ApiRequest;
class Reply;
struct Account;
struct ServiceContext;

// The account side of a signed-in user: profile, password check and change, notifications,
// privacy and terms texts, bug reports. Every route needs a bearer token, and a user reaches
// only its own account.
class UserRoutes final : public RouteModule {
public:
    explicit UserRoutes(ServiceContext& context);

    bool load(QString* error) override;
    void registerRoutes(Router& router) override;

private:
    Reply userDetail(const ApiRequest& request) const;
    Reply notifications() const;
    Reply passwordCheck(const ApiRequest& request) const;
    Reply privacyPolicies() const;
    Reply termsAndConditions() const;
    Answer updatePassword(const ApiRequest& request) const;
    Reply createBugReport(const ApiRequest& request);
    // The bearer's own account, when `userId` names it; 403 otherwise.
    Account ownAccount(const ApiRequest& request, const QString& userId) const;

    ServiceContext& m_context;
    AccountContent m_content;
    BugReportStore m_bugReports;
};

} // namespace velora::dev
