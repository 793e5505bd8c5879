/*
 * Serves typed reads and writes from a map under one mutex and hands changed entries to a writer
 * thread. A write goes through writeWith(), which numbers the change, marks the entry dirty and
 * queues its node. The constructor opens the file before it starts the thread, and the destructor
 * joins the thread before it closes the database. Separately, an atomic pointer holds the store
 * that current() returns.
 */
#include "engine/store/KeyValueStore.h"

#include <pthread.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace fs = std::filesystem;

namespace {

// A function-local static is ready at its first call, even one made while other static objects are
// being constructed.
std::atomic<KeyValueStore*>& installedStore() {
    static std::atomic<KeyValueStore*> store{nullptr};
    return store;
}

}  // namespace

KeyValueStore::KeyValueStore(fs::path path, KeyValueStoreSettings settings)
    : path_(std::move(path)), settings_(settings) {
    settings_.commitDelay = std::max(settings_.commitDelay, std::chrono::milliseconds(1));
    // open() has to come first, as saving_ decides whether a writer is started at all. The thread
    // starts last, when the members it uses are settled.
    open();
    if (saving_) {
        writer_ = std::thread([this] { writerLoop(); });
        // Linux allows 15 characters in a thread name; this one has 13, and a longer one would be
        // refused.
        pthread_setname_np(writer_.native_handle(), "skyramp-store");
    }
}

KeyValueStore::~KeyValueStore() {
    KeyValueStore* self = this;
    // Clears the pointer only if it still names this store, so another store installed since then
    // stays current.
    installedStore().compare_exchange_strong(self, nullptr);
    if (writer_.joinable()) {
        {
            // Set under the mutex, so a writer that checks it under the same lock cannot miss it
            // just before going to sleep.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wakeWriter_.notify_one();
        writer_.join();
    }
    closeDatabase();
}

template <typename T>
T KeyValueStore::readAs(std::string_view key, T defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        return defaultValue;
    }
    // Types are not converted: a key holding the int 1 reads as the default through readFloat().
    if (const T* value = std::get_if<T>(&it->second.value)) {
        return *value;
    }
    return defaultValue;
}

std::int32_t KeyValueStore::readInt(std::string_view key, std::int32_t defaultValue) const {
    return readAs<std::int32_t>(key, defaultValue);
}

float KeyValueStore::readFloat(std::string_view key, float defaultValue) const {
    return readAs<float>(key, defaultValue);
}

std::string KeyValueStore::readText(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        if (const auto* text = std::get_if<std::string>(&it->second.value)) {
            // The text is copied while the lock is held, since a later writeText() may change the
            // stored string in place.
            return *text;
        }
    }
    return std::string(defaultValue);
}

std::string KeyValueStore::saveTrouble() const {
    std::lock_guard lock(mutex_);
    return saveTrouble_;
}

bool KeyValueStore::contains(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return entries_.find(key) != entries_.end();
}

std::optional<StoredType> KeyValueStore::typeOf(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        return std::nullopt;
    }
    // The variant's alternatives are listed in StoredType's order.
    return static_cast<StoredType>(it->second.value.index());
}

std::vector<std::string> KeyValueStore::keys() const {
    std::vector<std::string> out;
    {
        std::lock_guard lock(mutex_);
        out.reserve(entries_.size());
        for (const auto& [key, entry] : entries_) {
            out.push_back(key);
        }
    }
    // Sorted after the lock is released, so other threads wait only for the copying.
    std::sort(out.begin(), out.end());
    return out;
}

// `assign` stores the value and returns whether it changed anything. It runs with the mutex held,
// so it must not call back into the store.
template <typename Assign>
void KeyValueStore::writeWith(std::string_view key, Assign&& assign) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(key);
        bool changed;
        if (it == entries_.end()) {
            it = entries_.emplace(std::string(key), Entry{}).first;
            // The result is ignored for a new key. Writing int 0 finds the fresh Entry already
            // holding int 0 and reports no change, yet the key is new and has to be saved.
            assign(it->second.value);
            changed = true;
        } else {
            changed = assign(it->second.value);
        }
        if (changed) {
            ++writeSequence_;
        }
        // An entry already queued is not queued again: three writes to one key before the writer
        // takes it leave one node, which holds the last value.
        if (changed && saving_ && !it->second.dirty) {
            it->second.dirty = true;
            // Checked before the push, so only the first entry of a burst wakes the writer.
            wake = dirty_.empty();
            dirty_.push_back(&*it);
        }
    }
    if (wake) {
        wakeWriter_.notify_one();
    }
}

void KeyValueStore::writeInt(std::string_view key, std::int32_t value) {
    writeWith(key, [value](Value& stored) {
        if (const auto* old = std::get_if<std::int32_t>(&stored); old != nullptr && *old == value) {
            return false;
        }
        stored = value;
        return true;
    });
}

void KeyValueStore::writeFloat(std::string_view key, float value) {
    writeWith(key, [value](Value& stored) {
        // Bitwise, so that -0.0 replaces 0.0 and a NaN is written like any other value.
        if (const auto* old = std::get_if<float>(&stored);
            old != nullptr && std::bit_cast<std::uint32_t>(*old) == std::bit_cast<std::uint32_t>(value)) {
            return false;
        }
        stored = value;
        return true;
    });
}

void KeyValueStore::writeText(std::string_view key, std::string_view text) {
    writeWith(key, [text](Value& stored) {
        if (auto* old = std::get_if<std::string>(&stored)) {
            if (*old == text) {
                return false;
            }
            // Assigning into the old string can reuse its storage.
            old->assign(text);
            return true;
        }
        stored = std::string(text);
        return true;
    });
}

fs::path KeyValueStore::defaultPath() {
    fs::path base;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME names no proper data folder, so it is ignored.
    if (dataHome != nullptr && *dataHome != '\0' && fs::path(dataHome).is_absolute()) {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home == '\0') {
            // Without HOME the user's password entry supplies the folder, and failing that the
            // working directory is used. The entry lies in storage a later getpwuid() may
            // overwrite, so it is copied into `base` straight away.
            const passwd* user = getpwuid(getuid());
            home = user != nullptr ? user->pw_dir : nullptr;
        }
        base = fs::path(home != nullptr ? home : ".") / ".local" / "share";
    }
    return base / "skyramp" / "profile.db";
}

// Passing nullptr uninstalls the current store without destroying it.
void KeyValueStore::setCurrent(KeyValueStore* store) {
    installedStore().store(store);
}

KeyValueStore& KeyValueStore::current() {
    if (KeyValueStore* store = installedStore().load()) {
        return *store;
    }
    // Shared by the game and the vehicle package, so a signal such as "EngineSound" still reaches the
    // car when no profile file was installed (tests, tools).
    static KeyValueStore inMemory{fs::path{}};
    return inMemory;
}

// Stays false while current() falls back to its memory store.
bool KeyValueStore::hasCurrent() {
    return installedStore().load() != nullptr;
}

}  // namespace engine
