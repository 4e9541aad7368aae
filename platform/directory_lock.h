// Keeps a second conversion out of the directory while one runs.
#ifndef PLATFORM_DIRECTORY_LOCK_H
#define PLATFORM_DIRECTORY_LOCK_H

enum DirectoryLock {
  kDirectoryLocked,      // held until the program ends
  kDirectoryBusy,        // another program holds it
  kDirectoryLockAbsent,  // the system or the directory has no such lock
};

// Takes the current directory's exclusive lock without waiting for it.
DirectoryLock LockCurrentDirectory(void);

#endif
