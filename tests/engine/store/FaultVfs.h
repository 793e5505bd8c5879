// FaultVfs: an SQLite VFS for the store's tests that wraps the system's one and fails opens, reads,
// writes, locks or shared memory on demand, so that a full disk, an unreadable or read-only file and
// no file descriptor left can be played everywhere, as root too (root reads and writes every file).
#pragma once

#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <cstddef>

namespace storetest {

// What calls through the VFS fail with now; 0 lets them through. Atomic: the store's writer thread
// reads them while a test changes them.
struct Faults {
    std::atomic<int> openMain{0};       // opening the database file (unreadable, no descriptor left)
    std::atomic<int> openJournal{0};    // opening its -wal or -journal
    std::atomic<int> openNew{0};        // opening a file that does not exist yet (a read-only folder)
    std::atomic<int> read{0};           // xRead
    std::atomic<int> write{0};          // xWrite and xTruncate: SQLITE_FULL plays a full disk
    std::atomic<int> shm{0};            // mapping the shared-memory index
    std::atomic<int> lock{0};           // xLock
    std::atomic<bool> readOnly{false};  // the database file opens read-only, as one without write permission

    void clear() {
        for (auto* f : {&openMain, &openJournal, &openNew, &read, &write, &shm, &lock}) {
            f->store(0);
        }
        readOnly = false;
    }
};

class FaultVfs {
public:
    static constexpr const char* kName = "skyramp-test-faults";

    // Registers the VFS (once, not as the default) and hands out its faults.
    static Faults& faults() {
        static Faults shared;
        static const bool registered = [] {
            sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
            static sqlite3_vfs vfs = *real;
            vfs.zName = kName;
            vfs.pAppData = real;
            vfs.szOsFile = static_cast<int>(kOffset) + real->szOsFile;
            vfs.xOpen = &open;
            vfs.pNext = nullptr;
            return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
        }();
        (void)registered;
        return shared;
    }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static constexpr std::size_t kOffset = (sizeof(File) + 15) & ~std::size_t(15);

    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static Faults& now() { return faults(); }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* realVfs = static_cast<sqlite3_vfs*>(vfs->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        f->base.pMethods = nullptr;
        f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kOffset);
        const bool mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        const bool journal = (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
        struct stat st {};
        const bool exists = name != nullptr && ::stat(name, &st) == 0;
        if (int fault = mainDb ? now().openMain.load() : journal ? now().openJournal.load() : 0) {
            return fault;
        }
        if (int fault = now().openNew.load(); fault != 0 && !exists && (mainDb || journal)) {
            return fault;
        }
        if (mainDb && now().readOnly) {
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        const int rc = realVfs->xOpen(realVfs, name, f->real, flags, outFlags);
        // SQLite closes a file whose methods are set even when opening it failed.
        if (f->real->pMethods != nullptr) {
            f->base.pMethods = &kMethods;
        }
        return rc;
    }

    static int close(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
    static int read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
        if (int fault = now().read.load()) return fault;
        return real(f)->pMethods->xRead(real(f), out, n, at);
    }
    static int write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
        if (int fault = now().write.load()) return fault;
        return real(f)->pMethods->xWrite(real(f), in, n, at);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) {
        if (int fault = now().write.load()) return fault;
        return real(f)->pMethods->xTruncate(real(f), size);
    }
    static int sync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
    static int lock(sqlite3_file* f, int level) {
        if (int fault = now().lock.load()) return fault;
        return real(f)->pMethods->xLock(real(f), level);
    }
    static int unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
    static int reserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
    static int control(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
    static int sectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
    static int device(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
    static int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        if (int fault = now().shm.load()) return fault;
        return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
    static int shmUnmap(sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); }
    static int fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return real(f)->pMethods->xFetch(real(f), at, n, out);
    }
    static int unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); }

    static constexpr sqlite3_io_methods kMethods = {
        3,     &close,   &read,     &write,      &truncate,   &sync,     &fileSize, &lock,  &unlock,
        &reserved, &control, &sectorSize, &device, &shmMap, &shmLock, &shmBarrier, &shmUnmap, &fetch, &unfetch,
    };
};

// Sets faults for one test and clears them at its end, whatever it asserted.
class FaultScope {
public:
    FaultScope() { FaultVfs::faults().clear(); }
    ~FaultScope() { FaultVfs::faults().clear(); }
    FaultScope(const FaultScope&) = delete;
    FaultScope& operator=(const FaultScope&) = delete;
    Faults& operator*() const { return FaultVfs::faults(); }
    Faults* operator->() const { return &FaultVfs::faults(); }
};

// Settings that open the profile through the fault-injecting VFS, retrying failed saves quickly.
inline engine::KeyValueStoreSettings faultySettings() {
    FaultVfs::faults();  // registers it
    engine::KeyValueStoreSettings settings;
    settings.vfs = FaultVfs::kName;
    settings.retryDelay = std::chrono::milliseconds(5);
    return settings;
}

}  // namespace storetest
