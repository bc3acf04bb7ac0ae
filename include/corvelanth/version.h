// The version of Corvelanth: one number for the libraries, the CMake and
// pkg-config package files and the corvelanth program (the build reads it
// from this file). The component's banner text ("version 0.2 beta") is a
// text of its own and does not follow it.
#ifndef CORVELANTH_VERSION_H_
#define CORVELANTH_VERSION_H_

#define CORVELANTH_VERSION_MAJOR 1
#define CORVELANTH_VERSION_MINOR 0
#define CORVELANTH_VERSION_PATCH 0
// "MAJOR.MINOR.PATCH"
#define CORVELANTH_VERSION_STRING "1.0.0"

#endif  // CORVELANTH_VERSION_H_
