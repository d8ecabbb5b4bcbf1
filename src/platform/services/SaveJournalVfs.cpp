/*
 * Adds a thin layer over SQLite's default VFS that puts a journal's salts into a side file before
 * the journal's own header is written. saveJournalVfsName() registers the layer once; files opened
 * under that name are wrapped by shimOpen, and their calls go on to the real file underneath. The
 * main extra work is in shimWrite: when a journal starts, it calls writeStamp first and gives up
 * the header if that fails. Failed writes, truncates, syncs and shared-memory maps also leave
 * their system error in a per-thread variable, which lastSaveWriteErrno() reads.
 */
#include "platform/services/SaveJournalVfs.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace zeplara {
namespace {

#ifndef SQLITE_OPEN_SUPER_JOURNAL
#define SQLITE_OPEN_SUPER_JOURNAL SQLITE_OPEN_MASTER_JOURNAL
#endif

constexpr const char* VFS_NAME = "zeplara-save";
constexpr int WAL_HEADER_SIZE = 32;

// SQLite allocates this plain memory itself: no constructors, no owning C++ members.
struct ShimFile {
    // Must stay first: shim() casts the sqlite3_file pointer that SQLite holds straight to a
    // ShimFile.
    sqlite3_file base;
    sqlite3_file* real;
    sqlite3_vfs* realVfs;
    char* stamp;  // for a journal: its stamp's path; null otherwise
};

// Looks up the default VFS each time. saveJournalVfsName() registers this layer without making it
// the default, or these calls would lead back into themselves.
sqlite3_vfs* below() { return sqlite3_vfs_find(nullptr); }

// Overwritten by the next failure on the same thread but not cleared by a success, so it means
// something only right after a failed call.
thread_local int lastWriteErrno = 0;

int noted(sqlite3_vfs* vfs, int rc) {
    if (rc != SQLITE_OK) lastWriteErrno = vfs->xGetLastError != nullptr ? vfs->xGetLastError(vfs, 0, nullptr) : errno;
    return rc;
}
ShimFile* shim(sqlite3_file* file) { return reinterpret_cast<ShimFile*>(file); }
sqlite3_file* real(sqlite3_file* file) { return shim(file)->real; }

// Gives at most the first 64 bytes; a missing, unreadable or empty file gives an empty string,
// which matches no stamp of 16 digits.
std::string readSmallFile(const char* path) {
    std::string text;
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0) return text;
    char buffer[64];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) text.assign(buffer, static_cast<size_t>(got));
    ::close(fd);
    return text;
}

// On POSIX systems a rename may be lost in a power cut until its folder is synced. "/data/a" gives
// the folder "/data", "/a" gives "/" and a bare "a" gives ".".
void syncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Puts `salts` into the stamp: a new file written and synced through the layer below (so a full
// or read-only disk refuses it as it refuses the journal), then renamed over the old stamp.
int writeStamp(sqlite3_vfs* vfs, const char* stampPath, const char (&salts)[17]) {
    if (readSmallFile(stampPath) == salts) return SQLITE_OK;
    const std::string partial = std::string(stampPath) + ".new";
    auto* file = static_cast<sqlite3_file*>(sqlite3_malloc(vfs->szOsFile));
    if (file == nullptr) return SQLITE_NOMEM;
    // Zeroed so that pMethods is null unless xOpen sets it; the close below relies on that, also
    // after a failed open.
    std::memset(file, 0, static_cast<size_t>(vfs->szOsFile));
    int outFlags = 0;
    int rc = vfs->xOpen(vfs, partial.c_str(), file,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_SUPER_JOURNAL, &outFlags);
    if (rc == SQLITE_OK) {
        // A partial file left by an interrupted run is opened as it is, so its old bytes must go
        // first.
        rc = file->pMethods->xTruncate(file, 0);
        // Writes the 16 digits without the closing null, so the text read back compares equal to
        // salts.
        if (rc == SQLITE_OK) rc = file->pMethods->xWrite(file, salts, 16, 0);
        if (rc == SQLITE_OK) rc = file->pMethods->xSync(file, SQLITE_SYNC_FULL);
    }
    if (file->pMethods != nullptr) file->pMethods->xClose(file);
    sqlite3_free(file);
    if (rc != SQLITE_OK) {
        ::unlink(partial.c_str());
        return rc;
    }
    // The rename comes only after the sync, so the stamp's path holds either the old digits or all
    // of the new ones.
    if (::rename(partial.c_str(), stampPath) != 0) {
        ::unlink(partial.c_str());
        return errno == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    }
    syncFolderOf(stampPath);
    return SQLITE_OK;
}

// Frees the inner file and the stamp's path whatever the real close returns, since SQLite does not
// close a file twice.
int shimClose(sqlite3_file* file) {
    ShimFile* s = shim(file);
    const int rc = s->real->pMethods->xClose(s->real);
    sqlite3_free(s->real);
    sqlite3_free(s->stamp);
    s->real = nullptr;
    s->stamp = nullptr;
    return rc;
}

int shimRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return real(file)->pMethods->xRead(real(file), buffer, amount, offset);
}

int shimWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    ShimFile* s = shim(file);
    char salts[17];
    // A journal's header is written alone, at its start, whenever the journal begins anew.
    if (s->stamp != nullptr && offset == 0 &&
        journalSaltsOf(static_cast<const unsigned char*>(buffer), amount, salts)) {
        // The stamp must be written before the header: if it fails, the header is not written
        // either, and SQLite sees a failed write instead of leaving a journal whose salts the
        // stamp does not know.
        const int rc = writeStamp(s->realVfs, s->stamp, salts);
        if (rc != SQLITE_OK) return noted(s->realVfs, rc);
    }
    return noted(s->realVfs, s->real->pMethods->xWrite(s->real, buffer, amount, offset));
}

int shimTruncate(sqlite3_file* file, sqlite3_int64 size) {
    return noted(shim(file)->realVfs, real(file)->pMethods->xTruncate(real(file), size));
}
int shimSync(sqlite3_file* file, int flags) {
    return noted(shim(file)->realVfs, real(file)->pMethods->xSync(real(file), flags));
}
int shimFileSize(sqlite3_file* file, sqlite3_int64* size) {
    return real(file)->pMethods->xFileSize(real(file), size);
}
// Lock results are passed on without noted(): SQLITE_BUSY is an ordinary answer here, not a write
// error.
int shimLock(sqlite3_file* file, int level) { return real(file)->pMethods->xLock(real(file), level); }
int shimUnlock(sqlite3_file* file, int level) { return real(file)->pMethods->xUnlock(real(file), level); }
int shimCheckReservedLock(sqlite3_file* file, int* out) {
    return real(file)->pMethods->xCheckReservedLock(real(file), out);
}
int shimFileControl(sqlite3_file* file, int op, void* arg) {
    return real(file)->pMethods->xFileControl(real(file), op, arg);
}
int shimSectorSize(sqlite3_file* file) { return real(file)->pMethods->xSectorSize(real(file)); }
int shimDeviceCharacteristics(sqlite3_file* file) {
    return real(file)->pMethods->xDeviceCharacteristics(real(file));
}
// Noted like a write, since mapping with extend set may have to grow the shared-memory file.
int shimShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    return noted(shim(file)->realVfs, real(file)->pMethods->xShmMap(real(file), page, size, extend, out));
}
int shimShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return real(file)->pMethods->xShmLock(real(file), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* file) { real(file)->pMethods->xShmBarrier(real(file)); }
int shimShmUnmap(sqlite3_file* file, int deleteFlag) {
    return real(file)->pMethods->xShmUnmap(real(file), deleteFlag);
}
int shimFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return real(file)->pMethods->xFetch(real(file), offset, amount, out);
}
int shimUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return real(file)->pMethods->xUnfetch(real(file), offset, page);
}

// One table per version of the layer below, so SQLite never calls what the real file lacks.
sqlite3_io_methods methodsOfVersion(int version) {
    sqlite3_io_methods m{};
    m.iVersion = version;
    m.xClose = shimClose;
    m.xRead = shimRead;
    m.xWrite = shimWrite;
    m.xTruncate = shimTruncate;
    m.xSync = shimSync;
    m.xFileSize = shimFileSize;
    m.xLock = shimLock;
    m.xUnlock = shimUnlock;
    m.xCheckReservedLock = shimCheckReservedLock;
    m.xFileControl = shimFileControl;
    m.xSectorSize = shimSectorSize;
    m.xDeviceCharacteristics = shimDeviceCharacteristics;
    if (version >= 2) {
        m.xShmMap = shimShmMap;
        m.xShmLock = shimShmLock;
        m.xShmBarrier = shimShmBarrier;
        m.xShmUnmap = shimShmUnmap;
    }
    if (version >= 3) {
        m.xFetch = shimFetch;
        m.xUnfetch = shimUnfetch;
    }
    return m;
}

// The tables are static because each open file keeps a pointer to one. The version must be 1 to 3,
// which shimOpen makes sure of: 2 picks methods[1], which has shared memory but no fetch.
const sqlite3_io_methods& methodsFor(int version) {
    static const sqlite3_io_methods methods[3] = {methodsOfVersion(1), methodsOfVersion(2), methodsOfVersion(3)};
    return methods[version - 1];
}

int shimOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    ShimFile* s = shim(file);
    // SQLite calls xClose even after a failed open when pMethods is set, so it stays null until
    // the real file is open, and the failure path frees the inner file itself.
    s->base.pMethods = nullptr;
    s->stamp = nullptr;
    sqlite3_vfs* vfs = below();
    s->realVfs = vfs;
    s->real = static_cast<sqlite3_file*>(sqlite3_malloc(vfs->szOsFile));
    if (s->real == nullptr) return SQLITE_NOMEM;
    std::memset(s->real, 0, static_cast<size_t>(vfs->szOsFile));
    const int rc = vfs->xOpen(vfs, name, s->real, flags, outFlags);
    if (rc != SQLITE_OK || s->real->pMethods == nullptr) {
        if (s->real->pMethods != nullptr) s->real->pMethods->xClose(s->real);
        sqlite3_free(s->real);
        s->real = nullptr;
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    // Only a journal gets a stamp path: "save.db-wal" gives "save.db-wal-owner".
    if ((flags & SQLITE_OPEN_WAL) != 0 && name != nullptr) s->stamp = sqlite3_mprintf("%s-owner", name);
    int version = s->real->pMethods->iVersion;
    // Held to the tables that exist: a lower version of 4 is served as 3, and 0 as 1.
    version = version < 1 ? 1 : (version > 3 ? 3 : version);
    s->base.pMethods = &methodsFor(version);
    return SQLITE_OK;
}

int shimDelete(sqlite3_vfs*, const char* name, int syncDir) { return below()->xDelete(below(), name, syncDir); }
int shimAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return below()->xAccess(below(), name, flags, out);
}
int shimFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return below()->xFullPathname(below(), name, size, out);
}
void* shimDlOpen(sqlite3_vfs*, const char* name) { return below()->xDlOpen(below(), name); }
void shimDlError(sqlite3_vfs*, int size, char* out) { below()->xDlError(below(), size, out); }
void (*shimDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return below()->xDlSym(below(), handle, symbol);
}
void shimDlClose(sqlite3_vfs*, void* handle) { below()->xDlClose(below(), handle); }
int shimRandomness(sqlite3_vfs*, int size, char* out) { return below()->xRandomness(below(), size, out); }
int shimSleep(sqlite3_vfs*, int micros) { return below()->xSleep(below(), micros); }
int shimCurrentTime(sqlite3_vfs*, double* out) { return below()->xCurrentTime(below(), out); }
int shimGetLastError(sqlite3_vfs*, int size, char* out) {
    return below()->xGetLastError ? below()->xGetLastError(below(), size, out) : 0;
}
int shimCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    sqlite3_vfs* vfs = below();
    if (vfs->iVersion >= 2 && vfs->xCurrentTimeInt64 != nullptr) return vfs->xCurrentTimeInt64(vfs, out);
    double days = 0.0;
    const int rc = vfs->xCurrentTime(vfs, &days);
    *out = static_cast<sqlite3_int64>(days * 86400000.0);
    return rc;
}

sqlite3_vfs makeVfs() {
    sqlite3_vfs vfs{};
    vfs.iVersion = 2;
    vfs.szOsFile = sizeof(ShimFile);
    // Taken from the layer below, because its xFullPathname fills buffers that SQLite sizes by
    // this value.
    vfs.mxPathname = below() != nullptr ? below()->mxPathname : 512;
    vfs.zName = VFS_NAME;
    vfs.xOpen = shimOpen;
    vfs.xDelete = shimDelete;
    vfs.xAccess = shimAccess;
    vfs.xFullPathname = shimFullPathname;
    // A build without extensions has no loader below: neither has this layer then.
    const bool loader = below() != nullptr && below()->xDlOpen != nullptr;
    vfs.xDlOpen = loader ? shimDlOpen : nullptr;
    vfs.xDlError = loader ? shimDlError : nullptr;
    vfs.xDlSym = loader ? shimDlSym : nullptr;
    vfs.xDlClose = loader ? shimDlClose : nullptr;
    vfs.xRandomness = shimRandomness;
    vfs.xSleep = shimSleep;
    vfs.xCurrentTime = shimCurrentTime;
    vfs.xGetLastError = shimGetLastError;
    vfs.xCurrentTimeInt64 = shimCurrentTimeInt64;
    return vfs;
}

}  // namespace

// Takes bytes 16 to 23 of the header, the two salts of SQLite's WAL format, and writes each byte
// as two digits, high half first: 0x3f becomes "3f". Only the length is checked, not the magic
// number; when it returns false, hex is left untouched.
bool journalSaltsOf(const unsigned char* header, int size, char (&hex)[17]) {
    if (header == nullptr || size < WAL_HEADER_SIZE) return false;
    static const char* const HEX = "0123456789abcdef";
    for (int i = 0; i < 8; ++i) {
        hex[2 * i] = HEX[header[16 + i] >> 4];
        hex[2 * i + 1] = HEX[header[16 + i] & 0xF];
    }
    hex[16] = '\0';
    return true;
}

int lastSaveWriteErrno() { return lastWriteErrno; }

const char* saveJournalVfsName() {
    static std::once_flag registered;
    static sqlite3_vfs vfs;
    std::call_once(registered, [] {
        // Must come first: makeVfs copies values from the default VFS, which is registered when
        // SQLite is initialised.
        sqlite3_initialize();
        vfs = makeVfs();
        sqlite3_vfs_register(&vfs, 0);
    });
    return VFS_NAME;
}

}  // namespace zeplara
