#pragma once

#include <QString>
#include <optional>

namespace velora {

class ApiClient;
class AuthProvider;
class BookRepository;

// What the book jobs share: the repository, the session object of the last update (its request
// guard and its user) and the one error text older pages read, which tells only the outcome of
// the fetch that ended last. Each job keeps its own load state beside it.
struct BookJobContext {
    BookRepository& repository;
    // The client the session's token is on: it tells a request's session apart.
    const ApiClient& client;
    AuthProvider* auth = nullptr;
    std::optional<QString> lastFetchError;
};

} // namespace velora
