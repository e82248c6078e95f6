#pragma once

#include "core/ui/change_notifier.h"

#include <QObject>
#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace velora {

// The shared objects the screen tree reads from, registered in a fixed order. Each entry is
// created at its first read and lives as long as the host. A dependent entry runs its update
// rule right after it is created and again each time one of its dependencies notifies.
class StateHost : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~StateHost() override;

    template <typename T> void registerPlain(std::function<std::unique_ptr<T>(StateHost&)> create) {
        add<T>([create](StateHost& host) { return std::shared_ptr<void>(create(host)); }, {}, {},
               false);
    }

    template <typename T>
    void registerObservable(std::function<std::unique_ptr<T>(StateHost&)> create) {
        add<T>([create](StateHost& host) { return std::shared_ptr<void>(create(host)); }, {}, {},
               true);
    }

    // `Deps` are the observable entries whose notifications re-run `update`.
    template <typename T, typename... Deps>
    void registerDependent(std::function<std::unique_ptr<T>(StateHost&)> create,
                           std::function<void(T&, StateHost&)> update) {
        std::vector<std::type_index> deps{std::type_index(typeid(Deps))...};
        add<T>([create](StateHost& host) { return std::shared_ptr<void>(create(host)); },
               [update](void* object, StateHost& host) { update(*static_cast<T*>(object), host); },
               std::move(deps), true);
    }

    // The entry's object, created now if this is its first read.
    template <typename T> T& read() {
        return *static_cast<T*>(objectFor(std::type_index(typeid(T))));
    }

    template <typename T> bool isRegistered() const {
        return m_entries.count(std::type_index(typeid(T))) != 0;
    }

    template <typename T> bool isCreated() const {
        auto it = m_entries.find(std::type_index(typeid(T)));
        return it != m_entries.end() && it->second.object != nullptr;
    }

    // Registration order (for checks and diagnostics).
    const std::vector<std::type_index>& order() const { return m_order; }

private:
    struct Entry {
        std::function<std::shared_ptr<void>(StateHost&)> create;
        std::function<void(void*, StateHost&)> update;
        std::vector<std::type_index> dependencies;
        bool observable = false;
        std::shared_ptr<void> object;
        std::function<QObject*(void*)> toNotifier; // set for QObject entries
        bool creating = false;
    };

    template <typename T>
    void add(std::function<std::shared_ptr<void>(StateHost&)> create,
             std::function<void(void*, StateHost&)> update, std::vector<std::type_index> deps,
             bool observable) {
        Entry entry;
        entry.create = std::move(create);
        entry.update = std::move(update);
        entry.dependencies = std::move(deps);
        entry.observable = observable;
        if constexpr (std::is_base_of_v<QObject, T>) {
            entry.toNotifier = [](void* object) -> QObject* { return static_cast<T*>(object); };
        }
        addEntry(std::type_index(typeid(T)), std::move(entry));
    }

    void addEntry(std::type_index type, Entry entry);
    void* objectFor(std::type_index type);

    std::unordered_map<std::type_index, Entry> m_entries;
    std::vector<std::type_index> m_order;
};

} // namespace velora
