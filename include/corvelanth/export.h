// CORVELANTH_API marks the types and functions of the public interface. The
// library is built with hidden visibility, so that the shared library exports
// these and nothing of corvelanth::internal. On Windows the component's
// entry points are named by its module definition file instead, and the
// library is linked into the component statically.
#ifndef CORVELANTH_EXPORT_H_
#define CORVELANTH_EXPORT_H_

#if defined(_WIN32)
#define CORVELANTH_API
#else
#define CORVELANTH_API __attribute__((visibility("default")))
#endif

#endif  // CORVELANTH_EXPORT_H_
