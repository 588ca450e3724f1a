#pragma once
// A SQLite file layer over the real one that fails chosen operations, so tests can meet a full disk, an I/O error
// or a lock on a file that is itself healthy. While a FaultVfs lives it is SQLite's default, so the store under
// test uses it without knowing. Close every connection opened through it before it goes.
#include <sqlite3.h>

#include <functional>
#include <string>

namespace eng::test {

enum class FileOp { Open, Read, Write, Truncate, Sync, Lock, ShmMap };

class FaultVfs {
 public:
  // Called before each operation with the file's name (the path SQLite opened); a result other than SQLITE_OK is
  // returned to SQLite instead of doing the operation.
  using Decide = std::function<int(FileOp op, const std::string& file)>;

  explicit FaultVfs(Decide decide = {});
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  void decide(Decide d) { decide_ = std::move(d); }
  int writes() const { return writes_; }  // writes that reached the real file

 private:
  friend struct FaultFile;
  friend struct VfsCalls;
  int check(FileOp op, const std::string& file);

  sqlite3_vfs vfs_{};
  sqlite3_vfs* real_ = nullptr;
  Decide decide_;
  int writes_ = 0;
};

}  // namespace eng::test
