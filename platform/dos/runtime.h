// What the start-up code keeps for the rest of the runtime.
#ifndef PLATFORM_DOS_RUNTIME_H
#define PLATFORM_DOS_RUNTIME_H

// The value of a variable in the program's copy of its environment.
const char* RuntimeEnvironmentValue(const char* name);

#endif
