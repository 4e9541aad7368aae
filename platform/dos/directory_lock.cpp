// DOS runs one program at a time: no second conversion can start while one
// runs, and there is no lock to take.
#include "platform/directory_lock.h"

DirectoryLock LockCurrentDirectory(void) { return kDirectoryLockAbsent; }
