// A fault-injecting SQLite file layer for tests: it passes every call to the real one and makes
// chosen calls fail with chosen result codes, to give the store the errors of an unreadable
// file, a failing disk or a full one on any machine and as any user (root reads every file).
// Installing it makes it SQLite's default for the whole test process; faults are off until set.
#pragma once

#include <sqlite3.h>

namespace px::test {

struct Faults {
  int openMain = SQLITE_OK;  // opening a main database file
  int readMain = SQLITE_OK;  // reading a main database file
  int write = SQLITE_OK;     // writing or growing any file
  int shmMap = SQLITE_OK;    // mapping the write-ahead log's shared memory
};

// Installs the layer (once) and sets the faults in force from now on.
void SetFaults(const Faults& faults);

// Syncs asked of the disk (any file) since the layer was installed.
int SyncCount();

// Faults for the life of a scope; none when it ends.
class ScopedFaults {
 public:
  explicit ScopedFaults(const Faults& faults) { SetFaults(faults); }
  ~ScopedFaults() { SetFaults({}); }
  ScopedFaults(const ScopedFaults&) = delete;
  ScopedFaults& operator=(const ScopedFaults&) = delete;
};

}  // namespace px::test
