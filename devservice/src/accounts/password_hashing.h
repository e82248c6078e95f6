#pragma once

#include "accounts/password_hasher.h"
#include "http/answer.h"

#include <QObject>
#include <QThreadPool>

#include <functional>

namespace velora::dev {

// The functions that hash and check passwords. They run on worker threads, so they touch
// nothing but their arguments. Tests put in ones they can hold.
struct PasswordFunctions {
    std::function<QString(const QString& password)> hash = [](const QString& password) {
        return PasswordHasher::hash(password);
    };
    std::function<bool(const QString& password, const QString& encoded)> verify =
        &PasswordHasher::verify;
};

// Hashes and checks passwords on worker threads, so a slow hash holds up no other request.
// The result is finished on the service's thread, where the stores are read again: they may
// have changed while the hash ran.
class PasswordHashing : public QObject {
    Q_OBJECT

public:
    explicit PasswordHashing(QObject* parent = nullptr);
    // Waits for the work that is running.
    ~PasswordHashing() override;

    // Applies to requests that arrive from now on.
    void setFunctions(PasswordFunctions functions);

    // `work` runs on a worker thread; `finish` turns its result into the reply on the
    // service's thread, and may refuse with ApiError.
    template <typename Result>
    Answer later(std::function<Result(const PasswordFunctions& functions)> work,
                 std::function<Reply(const Result& result)> finish);

private:
    // `job` runs on a worker thread and gives back the step to run on the service's thread.
    void run(std::function<std::function<void()>()> job);

    PasswordFunctions m_functions;
    QThreadPool m_pool;
};

template <typename Result>
Answer PasswordHashing::later(std::function<Result(const PasswordFunctions& functions)> work,
                              std::function<Reply(const Result& result)> finish) {
    return Answer::later([this, functions = m_functions, work = std::move(work),
                          finish = std::move(finish)](const Answer::Deliver& deliver) {
        run([functions, work, finish, deliver]() -> std::function<void()> {
            Result result = work(functions);
            return [finish, deliver, result = std::move(result)] {
                deliver([finish, result] { return finish(result); });
            };
        });
    });
}

} // namespace velora::dev
