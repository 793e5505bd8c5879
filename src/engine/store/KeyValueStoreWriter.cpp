// KeyValueStore's background writer: it commits the values written since its last commit, and
// answers flushes and waits for a commit.
#include "engine/store/KeyValueStore.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/store/SqliteSupport.h"

#include <sqlite3.h>

#include <bit>
#include <cstring>
#include <thread>

namespace engine {
using store_detail::describe;
using store_detail::exec;
using store_detail::kLog;

std::uint64_t KeyValueStore::writeSequence() const {
    std::lock_guard lock(mutex_);
    return writeSequence_;
}

std::uint64_t KeyValueStore::committedSequence() const {
    std::lock_guard lock(mutex_);
    return committedSequence_;
}

bool KeyValueStore::waitForCommit(std::uint64_t sequence, std::chrono::milliseconds timeout) const {
    if (!saving_) {
        return false;
    }
    std::unique_lock lock(mutex_);
    return commitDone_.wait_for(lock, timeout, [&] { return committedSequence_ >= sequence; });
}

bool KeyValueStore::flush() {
    SKYRAMP_ASSERT(std::this_thread::get_id() != writer_.get_id(), "flush on the writer thread waits for itself");
    if (!saving_) {
        return false;
    }
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = ++flushRequested_;
    wakeWriter_.notify_one();
    commitDone_.wait(lock, [&] { return flushServed_ >= ticket; });
    return lastFlushOk_;
}

void KeyValueStore::writerLoop() {
    std::vector<PendingRow> batch;
    // open() has said once why saving does not work yet; the first failed retry says nothing new.
    bool failing = reportedTrouble_;
    std::unique_lock lock(mutex_);
    for (;;) {
        wakeWriter_.wait(lock, [&] { return stop_ || flushRequested_ != flushServed_ || !dirty_.empty(); });
        auto urgent = [&] { return stop_ || flushRequested_ != flushServed_; };
        if (!urgent()) {
            // Let the rest of this frame's writes join the same transaction.
            wakeWriter_.wait_for(lock, failing ? settings_.retryDelay : settings_.commitDelay, urgent);
        }
        const std::uint64_t ticket = flushRequested_;
        const bool flushing = ticket != flushServed_;
        // Every change up to here is either in this batch or was committed before: a failed batch
        // goes back to dirty_ and is taken again.
        const std::uint64_t batchSequence = writeSequence_;
        const bool stopping = stop_;
        batch.clear();
        batch.reserve(dirty_.size());
        for (Node* node : dirty_) {
            batch.push_back(PendingRow{node->first, node->second.value});
            node->second.dirty = false;
        }
        dirty_.clear();
        lock.unlock();

        // A flush asks for a working file even when nothing new waits.
        const bool tried = !batch.empty() || flushing;
        std::string error;
        int code = 0;
        const bool ok = !tried || (readyToWrite(error, code) && (batch.empty() || commit(batch, error, code)));
        const int systemError = db_ != nullptr ? sqlite3_system_errno(db_) : 0;
        const std::string reason = code != 0 ? store_detail::playerReason(code, systemError) : error;
        // One line per streak of failures, not one per retry.
        if (tried && ok && failing) {
            Log::info(kLog, "profile {}: saving works again", path_.string());
        } else if (!ok && !failing) {
            Log::warn(kLog, "cannot save the profile at {}: {}; playing on in memory, will retry ({} changed keys "
                      "wait; {})", path_.string(), reason, batch.size(), error);
        }

        lock.lock();
        if (!ok) {
            // Memory holds the newest value of every key, so re-queueing the keys is enough.
            for (const PendingRow& row : batch) {
                auto it = entries_.find(row.key);
                if (it != entries_.end() && !it->second.dirty) {
                    it->second.dirty = true;
                    dirty_.push_back(&*it);
                }
            }
            saveTrouble_ = reason;
        } else if (tried) {
            // Only a COMMIT that returned counts: a failed one leaves the sequence where it was.
            committedSequence_ = std::max(committedSequence_, batchSequence);
            saveTrouble_.clear();
        }
        if (tried) {
            failing = !ok;
        }
        flushServed_ = ticket;
        lastFlushOk_ = ok;
        commitDone_.notify_all();
        if (stopping) {
            if (!ok) {
                Log::error(kLog, "profile {}: {} changed keys could not be saved before closing", path_.string(),
                           dirty_.size());
            }
            break;
        }
    }
}

bool KeyValueStore::commit(const std::vector<PendingRow>& rows, std::string& error, int& code) {
    sqlite3_stmt* upsert = upsert_;
    int rc = SQLITE_OK;
    auto failed = [&](std::string_view step) {
        error = fmt::format("{}: {}", step, describe(db_, rc));
        code = rc;
        if (step != "begin") {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return false;
    };
    if (!exec(db_, "BEGIN IMMEDIATE", rc)) {
        return failed("begin");
    }
    for (const PendingRow& row : rows) {
        sqlite3_bind_text(upsert, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
        if (const auto* i = std::get_if<std::int32_t>(&row.value)) {
            sqlite3_bind_text(upsert, 2, "int", 3, SQLITE_STATIC);
            sqlite3_bind_int(upsert, 3, *i);
        } else if (const auto* f = std::get_if<float>(&row.value)) {
            sqlite3_bind_text(upsert, 2, "float", 5, SQLITE_STATIC);
            sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
        } else {
            const auto& text = std::get<std::string>(row.value);
            sqlite3_bind_text(upsert, 2, "text", 4, SQLITE_STATIC);
            sqlite3_bind_text(upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        rc = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
        if (rc != SQLITE_DONE) {
            return failed("write");
        }
    }
    if (!exec(db_, "COMMIT", rc)) {
        return failed("commit");
    }
    return true;
}

}  // namespace engine
