/*
 * Registers a SQLite file layer that asks a test's callback before chosen operations and hands the
 * work to the layer that was the default before it. Opening a file builds a record of ours with
 * the real layer's record behind it, and from then on SQLite calls our method table. Guarded
 * methods return the callback's non-zero code or forward the call to the real record; the others
 * forward at once. Open files point back to the FaultVfs for the callback and the write counter,
 * so it has to outlive them.
 */
#include "tests/engine/storage/fault_vfs.h"

#include <cstddef>
#include <utility>

namespace eng::test {

// Our file record, followed in the same allocation by the real layer's record.
struct FaultFile {
  sqlite3_file base;  // first, so SQLite can treat a FaultFile* as a sqlite3_file*
  FaultVfs* owner;
  // Points into this same allocation, kHeader bytes from its start, so it is never freed on its
  // own.
  sqlite3_file* real;
  // A pointer, because SQLite hands over raw memory and runs no constructor on it, so a string
  // member would never be built. Created by a successful open and deleted by close.
  std::string* name;

  static FaultFile* of(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f); }
  int check(FileOp op) { return owner->check(op, *name); }

  static int close(sqlite3_file* f) {
    FaultFile* p = of(f);
    // The callback is not asked here, so a test cannot keep a file from closing and leak the real
    // handle. The record's memory belongs to SQLite; only the name has to be deleted.
    int rc = p->real->pMethods ? p->real->pMethods->xClose(p->real) : SQLITE_OK;
    delete p->name;
    p->name = nullptr;
    return rc;
  }
  static int read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    FaultFile* p = of(f);
    // SQLITE_OK is 0, so a non-zero answer goes back to SQLite as the result and the real file is
    // not touched.
    if (int rc = p->check(FileOp::Read)) return rc;
    return p->real->pMethods->xRead(p->real, buf, n, off);
  }
  static int write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    FaultFile* p = of(f);
    if (int rc = p->check(FileOp::Write)) return rc;
    // Refused writes have already returned, so the counter rises only for those passed on.
    ++p->owner->writes_;
    return p->real->pMethods->xWrite(p->real, buf, n, off);
  }
  static int truncate(sqlite3_file* f, sqlite3_int64 size) {
    FaultFile* p = of(f);
    if (int rc = p->check(FileOp::Truncate)) return rc;
    return p->real->pMethods->xTruncate(p->real, size);
  }
  static int sync(sqlite3_file* f, int flags) {
    FaultFile* p = of(f);
    if (int rc = p->check(FileOp::Sync)) return rc;
    return p->real->pMethods->xSync(p->real, flags);
  }
  static int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return of(f)->real->pMethods->xFileSize(of(f)->real, size);
  }
  static int lock(sqlite3_file* f, int level) {
    FaultFile* p = of(f);
    if (int rc = p->check(FileOp::Lock)) return rc;
    return p->real->pMethods->xLock(p->real, level);
  }
  // Not guarded: a refused unlock would leave the real file locked after SQLite believed it was
  // done.
  static int unlock(sqlite3_file* f, int level) { return of(f)->real->pMethods->xUnlock(of(f)->real, level); }
  static int checkReservedLock(sqlite3_file* f, int* out) {
    return of(f)->real->pMethods->xCheckReservedLock(of(f)->real, out);
  }
  static int fileControl(sqlite3_file* f, int op, void* arg) {
    return of(f)->real->pMethods->xFileControl(of(f)->real, op, arg);
  }
  static int sectorSize(sqlite3_file* f) { return of(f)->real->pMethods->xSectorSize(of(f)->real); }
  static int deviceCharacteristics(sqlite3_file* f) {
    return of(f)->real->pMethods->xDeviceCharacteristics(of(f)->real);
  }
  static int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    FaultFile* p = of(f);
    if (int rc = p->check(FileOp::ShmMap)) return rc;
    return p->real->pMethods->xShmMap(p->real, region, size, extend, out);
  }
  static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
    return of(f)->real->pMethods->xShmLock(of(f)->real, offset, n, flags);
  }
  static void shmBarrier(sqlite3_file* f) { of(f)->real->pMethods->xShmBarrier(of(f)->real); }
  static int shmUnmap(sqlite3_file* f, int deleteFlag) {
    return of(f)->real->pMethods->xShmUnmap(of(f)->real, deleteFlag);
  }
};

namespace {

// Version 2: shared memory for WAL, no memory-mapped reads (every read passes through us).
const sqlite3_io_methods kMethods = {
    2,
    FaultFile::close,
    FaultFile::read,
    FaultFile::write,
    FaultFile::truncate,
    FaultFile::sync,
    FaultFile::fileSize,
    FaultFile::lock,
    FaultFile::unlock,
    FaultFile::checkReservedLock,
    FaultFile::fileControl,
    FaultFile::sectorSize,
    FaultFile::deviceCharacteristics,
    FaultFile::shmMap,
    FaultFile::shmLock,
    FaultFile::shmBarrier,
    FaultFile::shmUnmap,
    nullptr,
    nullptr,
};

// Rounded up to a multiple of 16 so that the real record behind ours is aligned for its pointers
// and 64-bit fields. A size of 40 gives 55 / 16 = 3, times 16 = 48; a size of 32 stays 32.
constexpr size_t kHeader = (sizeof(FaultFile) + 15) / 16 * 16;

}  // namespace

// Without a callback every operation is allowed; calling an empty std::function would throw.
int FaultVfs::check(FileOp op, const std::string& file) { return decide_ ? decide_(op, file) : SQLITE_OK; }

// Everything but opening goes straight to the real layer.
struct VfsCalls {
  static FaultVfs* owner(sqlite3_vfs* v) { return static_cast<FaultVfs*>(v->pAppData); }
  static sqlite3_vfs* real(sqlite3_vfs* v) { return owner(v)->real_; }

  static int open(sqlite3_vfs* v, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* p = reinterpret_cast<FaultFile*>(f);
    // SQLite calls xClose after a failed open if the methods are set. Null until the very end
    // means that an early return below leaves nothing for SQLite to close.
    p->base.pMethods = nullptr;
    p->owner = owner(v);
    p->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kHeader);
    p->real->pMethods = nullptr;
    p->name = nullptr;
    // SQLite passes a null name for temporary files; the callback sees those as an empty string.
    const std::string n = name ? name : "";
    if (int rc = p->owner->check(FileOp::Open, n)) return rc;
    sqlite3_vfs* r = real(v);
    // The real layer gets SQLite's own pointer rather than the copy, because URI parameters are
    // stored in memory behind that name and would be lost.
    int rc = r->xOpen(r, name, p->real, flags, outFlags);
    if (rc != SQLITE_OK) {
      // A layer may set its methods and still fail, and then expects a close. SQLite sees only our
      // null methods and will not send one, so it is done here.
      if (p->real->pMethods) p->real->pMethods->xClose(p->real);
      return rc;
    }
    p->name = new std::string(n);
    // From here on SQLite treats the file as open and will call close, which deletes the name set
    // just above.
    p->base.pMethods = &kMethods;
    return SQLITE_OK;
  }
  static int remove(sqlite3_vfs* v, const char* name, int syncDir) { return real(v)->xDelete(real(v), name, syncDir); }
  static int access(sqlite3_vfs* v, const char* name, int flags, int* out) {
    return real(v)->xAccess(real(v), name, flags, out);
  }
  static int fullPathname(sqlite3_vfs* v, const char* name, int n, char* out) {
    return real(v)->xFullPathname(real(v), name, n, out);
  }
  static void* dlOpen(sqlite3_vfs* v, const char* name) { return real(v)->xDlOpen(real(v), name); }
  static void dlError(sqlite3_vfs* v, int n, char* msg) { real(v)->xDlError(real(v), n, msg); }
  static void (*dlSym(sqlite3_vfs* v, void* h, const char* sym))(void) { return real(v)->xDlSym(real(v), h, sym); }
  static void dlClose(sqlite3_vfs* v, void* h) { real(v)->xDlClose(real(v), h); }
  static int randomness(sqlite3_vfs* v, int n, char* out) { return real(v)->xRandomness(real(v), n, out); }
  static int sleep(sqlite3_vfs* v, int us) { return real(v)->xSleep(real(v), us); }
  static int currentTime(sqlite3_vfs* v, double* out) { return real(v)->xCurrentTime(real(v), out); }
  static int lastError(sqlite3_vfs* v, int n, char* out) {
    // This method is optional in a file layer, so a null pointer is answered with 0.
    return real(v)->xGetLastError ? real(v)->xGetLastError(real(v), n, out) : 0;
  }
  static int currentTimeInt64(sqlite3_vfs* v, sqlite3_int64* out) { return real(v)->xCurrentTimeInt64(real(v), out); }
};

FaultVfs::FaultVfs(Decide decide) : decide_(std::move(decide)) {
  // Has to come before the registration below: a null name asks for the current default, which
  // would then be this layer, and calls would forward to themselves for ever.
  real_ = sqlite3_vfs_find(nullptr);
  vfs_.iVersion = 2;
  // SQLite allocates this many bytes for each open file, so it must cover our padded record plus
  // whatever the real layer asks for.
  vfs_.szOsFile = int(kHeader) + real_->szOsFile;
  vfs_.mxPathname = real_->mxPathname;
  vfs_.zName = "rs-fault";
  vfs_.pAppData = this;
  vfs_.xOpen = VfsCalls::open;
  vfs_.xDelete = VfsCalls::remove;
  vfs_.xAccess = VfsCalls::access;
  vfs_.xFullPathname = VfsCalls::fullPathname;
  vfs_.xDlOpen = VfsCalls::dlOpen;
  vfs_.xDlError = VfsCalls::dlError;
  vfs_.xDlSym = VfsCalls::dlSym;
  vfs_.xDlClose = VfsCalls::dlClose;
  vfs_.xRandomness = VfsCalls::randomness;
  vfs_.xSleep = VfsCalls::sleep;
  vfs_.xCurrentTime = VfsCalls::currentTime;
  vfs_.xGetLastError = VfsCalls::lastError;
  vfs_.xCurrentTimeInt64 = VfsCalls::currentTimeInt64;
  // The 1 makes this layer the default for connections that name none.
  sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs() {
  // SQLite keeps a pointer to vfs_, so it is taken off the list before the member goes, and the
  // earlier layer is then made the default again.
  sqlite3_vfs_unregister(&vfs_);
  sqlite3_vfs_register(real_, 1);
}

}  // namespace eng::test
