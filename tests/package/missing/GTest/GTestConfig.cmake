# Stands for a machine without this package: finding it fails the build.
message(FATAL_ERROR "GTest was looked for")
