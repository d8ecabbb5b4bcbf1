#pragma once

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace zeplara::test {

// A file layer of the tests' own over SQLite's default one, made the default while it lives.
// Tests run as root, which writes through any file mode, so a read-only folder and a full disk
// are played here: writes fail as the system fails them (EROFS, ENOSPC) while reads go on. It
// also counts the store's file events (writes, truncations, syncs, deletions) and can kill the
// process just before the Nth one, as a crash at that moment would.
class FaultVfs {
public:
    enum class Mode { Healthy, ReadOnly, Full };

    FaultVfs() {
        below_ = sqlite3_vfs_find(nullptr);
        vfs_ = *below_;
        vfs_.zName = "zeplara-test-faults";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + below_->szOsFile;
        vfs_.xOpen = &FaultVfs::open;
        vfs_.xDelete = &FaultVfs::remove;
        vfs_.xAccess = &FaultVfs::access;
        vfs_.xGetLastError = [](sqlite3_vfs*, int, char*) { return self().lastErrno_; };
        current() = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(below_, 1);
        current() = nullptr;
    }
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    void setMode(Mode mode) { mode_ = mode; }
    // Kills the process just before the `n`-th file event from now on (1 is the next); 0: never.
    void killAtEvent(long n) {
        killAt_ = n == 0 ? 0 : events_ + n;
    }
    long events() const { return events_; }
    const std::vector<std::string>& eventLog() const { return log_; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;  // the layer below's file, placed right after this one
        std::string* name;
        bool shmMapped;
    };

    static FaultVfs*& current() {
        static FaultVfs* instance = nullptr;
        return instance;
    }
    static FaultVfs& self() { return *current(); }
    static File* file(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* real(sqlite3_file* f) { return file(f)->real; }

    void event(const std::string& what) {
        ++events_;
        if (killAt_ != 0 && events_ == killAt_) ::raise(SIGKILL);
        log_.push_back(what);
    }
    // The code and errno a write gets from the system in the current mode, or SQLITE_OK.
    int refusal(int readOnlyCode) {
        if (mode_ == Mode::ReadOnly) {
            errno = lastErrno_ = EROFS;
            return readOnlyCode;
        }
        if (mode_ == Mode::Full) {
            errno = lastErrno_ = ENOSPC;
            return SQLITE_FULL;
        }
        return SQLITE_OK;
    }

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        FaultVfs& me = self();
        File* ours = file(f);
        ours->base.pMethods = nullptr;
        ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
        ours->name = nullptr;
        ours->shmMapped = false;
        if (me.mode_ == Mode::ReadOnly && name != nullptr && (flags & SQLITE_OPEN_READWRITE) != 0) {
            int exists = 0;
            me.below_->xAccess(me.below_, name, SQLITE_ACCESS_EXISTS, &exists);
            if (!exists) {
                errno = me.lastErrno_ = EROFS;
                return SQLITE_CANTOPEN;
            }
            // As the system's layer does when it may not write: the file opens read-only.
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        const int rc = me.below_->xOpen(me.below_, name, ours->real, flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        ours->name = new std::string(name != nullptr ? name : "(temp)");
        static const sqlite3_io_methods methods = makeMethods();
        ours->base.pMethods = &methods;
        return SQLITE_OK;
    }
    static int remove(sqlite3_vfs*, const char* name, int syncDir) {
        FaultVfs& me = self();
        me.event(std::string("delete ") + name);
        if (me.mode_ == Mode::ReadOnly) return me.refusal(SQLITE_IOERR_DELETE);
        return me.below_->xDelete(me.below_, name, syncDir);
    }
    static int access(sqlite3_vfs*, const char* name, int flags, int* out) {
        FaultVfs& me = self();
        const int rc = me.below_->xAccess(me.below_, name, flags, out);
        if (me.mode_ == Mode::ReadOnly && flags == SQLITE_ACCESS_READWRITE) *out = 0;
        return rc;
    }

    static sqlite3_io_methods makeMethods() {
        sqlite3_io_methods m{};
        m.iVersion = 3;
        m.xClose = [](sqlite3_file* f) {
            const int rc = real(f)->pMethods->xClose(real(f));
            delete file(f)->name;
            return rc;
        };
        m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
            return real(f)->pMethods->xRead(real(f), b, n, at);
        };
        m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
            FaultVfs& me = self();
            me.event("write " + *file(f)->name + " @" + std::to_string(at) + " +" + std::to_string(n));
            if (const int rc = me.refusal(SQLITE_IOERR_WRITE)) return rc;
            return real(f)->pMethods->xWrite(real(f), b, n, at);
        };
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            FaultVfs& me = self();
            me.event("truncate " + *file(f)->name + " to " + std::to_string(size));
            if (me.mode_ == Mode::ReadOnly) return me.refusal(SQLITE_IOERR_TRUNCATE);
            return real(f)->pMethods->xTruncate(real(f), size);
        };
        m.xSync = [](sqlite3_file* f, int flags) {
            self().event("sync " + *file(f)->name);
            return real(f)->pMethods->xSync(real(f), flags);
        };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); };
        m.xLock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); };
        m.xUnlock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); };
        m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        m.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
        m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            // A full disk cannot give a new journal index its room; one mapped before stays.
            if (self().mode_ == Mode::Full && !file(f)->shmMapped) {
                errno = self().lastErrno_ = ENOSPC;
                return SQLITE_IOERR_SHMSIZE;
            }
            const int rc = real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
            if (rc == SQLITE_OK) file(f)->shmMapped = true;
            return rc;
        };
        m.xShmLock = [](sqlite3_file* f, int at, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), at, n, flags);
        };
        m.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
        m.xShmUnmap = [](sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); };
        m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
            return real(f)->pMethods->xFetch(real(f), at, n, out);
        };
        m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* page) {
            return real(f)->pMethods->xUnfetch(real(f), at, page);
        };
        return m;
    }

    sqlite3_vfs* below_ = nullptr;
    sqlite3_vfs vfs_{};
    Mode mode_ = Mode::Healthy;
    long events_ = 0;
    long killAt_ = 0;
    int lastErrno_ = 0;
    std::vector<std::string> log_;
};

}  // namespace zeplara::test
