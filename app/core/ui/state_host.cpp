/*
 * Builds each registered entry lazily in objectFor, keeps the types in registration order, and
 * releases the objects in the reverse of that order. On first creation, an entry with an update
 * rule also creates its dependencies. It connects to ChangeNotifier::changed on each dependency
 * that is such a notifier, and then runs its update once.
 */
#include "core/ui/state_host.h"

#include <QDebug>

namespace velora {

StateHost::~StateHost() {
    // Destroy in reverse registration order: later entries may hold references to earlier ones.
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
        auto found = m_entries.find(*it);
        if (found != m_entries.end()) {
            // Only the objects are released here; the maps and the order list are destroyed
            // afterwards, as members.
            found->second.object.reset();
        }
    }
}

void StateHost::addEntry(std::type_index type, Entry entry) {
    // A duplicate registration throws instead of overwriting, so m_order lists each type exactly
    // once.
    if (m_entries.count(type) != 0) {
        throw std::logic_error("state entry registered twice");
    }
    m_order.push_back(type);
    m_entries.emplace(type, std::move(entry));
}

void* StateHost::objectFor(std::type_index type) {
    auto it = m_entries.find(type);
    if (it == m_entries.end()) {
        throw std::logic_error(std::string("state entry not registered: ") + type.name());
    }
    Entry& entry = it->second;
    if (entry.object) {
        return entry.object.get();
    }
    // A create that reads its own type, directly or through another entry's create, throws here
    // instead of recursing.
    if (entry.creating) {
        throw std::logic_error(std::string("state entry reads itself while created: ") +
                               type.name());
    }
    entry.creating = true;
    std::shared_ptr<void> object = entry.create(*this);
    entry.creating = false;
    void* raw = object.get();
    // `entry` stays valid: unordered_map references survive inserts, and entries are never erased.
    entry.object = std::move(object);

    if (entry.update) {
        for (const std::type_index& dependency : entry.dependencies) {
            objectFor(dependency);
            Entry& dep = m_entries.at(dependency);
            QObject* notifier = dep.toNotifier ? dep.toNotifier(dep.object.get()) : nullptr;
            auto* observable = qobject_cast<ChangeNotifier*>(notifier);
            if (!observable) {
                continue; // plain dependencies never notify
            }
            // Each notification re-runs update on the existing object. An entry with two notifying
            // dependencies therefore updates on a change in either one.
            connect(observable, &ChangeNotifier::changed, this, [this, type]() {
                Entry& self = m_entries.at(type);
                self.update(self.object.get(), *this);
            });
        }
        entry.update(raw, *this);
    }
    return raw;
}

} // namespace velora
