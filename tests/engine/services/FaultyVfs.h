#pragma once
// A SQLite file layer over the default one that fails on demand, as a real machine would: writes
// that find the disk full, a store file opened read-only (no write permission), or a journal that
// cannot be created beside the store (a read-only folder). While a FaultyVfs lives it is SQLite's
// default, so every connection the process opens goes through it; with Fault::None it only passes
// calls on. Tests run as root here, where file permissions stop nothing, so faults are made here.

#include <sqlite3.h>

#include <cstring>

class FaultyVfs {
 public:
  enum class Fault { None, DiskFull, ReadOnlyFile, ReadOnlyFolder };

  FaultyVfs() {
    _real = sqlite3_vfs_find(nullptr);
    _vfs = *_real;
    _vfs.zName = "faulty";
    _vfs.szOsFile = static_cast<int>(sizeof(File)) + _real->szOsFile;
    _vfs.pAppData = this;
    _vfs.xOpen = &FaultyVfs::Open;
    sqlite3_vfs_register(&_vfs, 1);
  }
  ~FaultyVfs() {
    sqlite3_vfs_unregister(&_vfs);
    sqlite3_vfs_register(_real, 1);
  }
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

  /// The fault from now on: DiskFull fails every write; ReadOnlyFile opens store files read-only
  /// (files already open stay as they are); ReadOnlyFolder refuses to create journals.
  void Set(Fault fault) { _fault = fault; }
  Fault fault() const { return _fault; }

 private:
  struct File {
    sqlite3_file base;
    FaultyVfs* owner;
    sqlite3_file* real;
  };

  static File& Of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
  static sqlite3_file* Real(sqlite3_file* file) { return Of(file).real; }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    FaultyVfs& self = *static_cast<FaultyVfs*>(vfs->pAppData);
    File& wrapper = Of(file);
    std::memset(&wrapper, 0, sizeof(File));
    wrapper.owner = &self;
    wrapper.real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(File));
    if (self._fault == Fault::ReadOnlyFolder && (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0) return SQLITE_CANTOPEN;
    if (self._fault == Fault::ReadOnlyFile && (flags & SQLITE_OPEN_MAIN_DB) != 0)
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    const int code = self._real->xOpen(self._real, name, wrapper.real, flags, outFlags);
    if (wrapper.real->pMethods != nullptr) wrapper.base.pMethods = &kMethods;
    return code;
  }

  static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
  static int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
  }
  static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (Of(f).owner->_fault == Fault::DiskFull) return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
  }
  static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
  }
  static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
  static int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
  static int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
  }
  static int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
  }
  static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
  static int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
  }

  // Version 1: no shared memory (the store uses a rollback journal) and no memory mapping.
  static constexpr sqlite3_io_methods kMethods = {
      1,        &Close,      &Read,       &Write,       &Truncate,
      &Sync,    &FileSize,   &Lock,       &Unlock,      &CheckReservedLock,
      &FileControl, &SectorSize, &DeviceCharacteristics, nullptr, nullptr,
      nullptr,  nullptr,     nullptr,     nullptr,
  };

  sqlite3_vfs* _real = nullptr;
  sqlite3_vfs _vfs{};
  Fault _fault = Fault::None;
};
