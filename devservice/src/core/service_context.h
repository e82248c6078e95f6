#pragma once

namespace velora::dev {

class AccountStore;
class Clock;
class MajorCatalogue;
class OtpStore;
class PasswordHashing;
class SessionStore;
class StateFile;
struct ServiceConfig;

// What every route module may use. Modules with data of their own keep their own stores and
// register them with `state` when they load.
struct ServiceContext {
    ServiceConfig& config;
    Clock& clock;
    StateFile& state;
    MajorCatalogue& majors;
    AccountStore& accounts;
    SessionStore& sessions;
    OtpStore& otps;
    PasswordHashing& passwords;
};

} // namespace velora::dev
